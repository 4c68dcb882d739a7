// The sound toggle button.
#include "game/audio/SoundBtnUI.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"

namespace brimble {

namespace {
// Registers the button's fields and click method by name, and supplies the click sound, effect 0,
// which goes through the audio manager's effects player.
const TypeRegistration<SoundBtnUI> reg("SoundBtnUI", [](auto& t) {
  t.Field("btn", &SoundBtnUI::btn)
      .Field("btnImg", &SoundBtnUI::btnImg)
      .Field("soundOn", &SoundBtnUI::soundOn)
      .Field("soundOff", &SoundBtnUI::soundOff)
      .Method("OnClick", &SoundBtnUI::OnClick);
});
}  // namespace

void SoundBtnUI::Feedback() {
  AudioManager::PlaySFX(0);
}

}  // namespace brimble
