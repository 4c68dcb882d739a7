// The sound toggle button.
#include "game/audio/SoundBtnUI.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/audio/AudioManager.h"

namespace brimble {

namespace {
const TypeRegistration<SoundBtnUI> reg("SoundBtnUI", [](auto& t) {
  t.Field("btn", &SoundBtnUI::btn)
      .Field("btnImg", &SoundBtnUI::btnImg)
      .Field("soundOn", &SoundBtnUI::soundOn)
      .Field("soundOff", &SoundBtnUI::soundOff)
      .Method("OnClick", &SoundBtnUI::OnClick);
});
}  // namespace

void SoundBtnUI::Awake() {
  Ref<SoundBtnUI> self(this);
  if (Button* b = btn.get())
    b->onClick.AddListener([self] {
      if (SoundBtnUI* s = self.get()) s->OnClick();
    });
  firstload = true;
}

void SoundBtnUI::Update() {
  if (!firstload) return;
  firstload = false;
  // The switch's listeners are never removed, so the listener must outlive a destroyed button.
  Ref<SoundBtnUI> self(this);
  AudioManager::BindEvent([self](bool on) {
    if (SoundBtnUI* s = self.get()) s->UpdateInfo(on);
  });
}

void SoundBtnUI::OnClick() {
  AudioManager::Switch();
  AudioManager::PlaySFX(0);
}

void SoundBtnUI::UpdateInfo(bool soundon) {
  if (SceneObject* on = soundOn.get()) on->SetActive(soundon);
  if (SceneObject* off = soundOff.get()) off->SetActive(!soundon);
}

}  // namespace brimble
