// The haptics toggle button.
#include "game/audio/VibratorBtnUI.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"

namespace brimble {

namespace {
const TypeRegistration<VibratorBtnUI> reg("VibratorBtnUI", [](auto& t) {
  t.Field("btn", &VibratorBtnUI::btn)
      .Field("btnImg", &VibratorBtnUI::btnImg)
      .Field("vibratorOn", &VibratorBtnUI::vibratorOn)
      .Field("vibratorOff", &VibratorBtnUI::vibratorOff)
      .Method("OnClick", &VibratorBtnUI::OnClick);
});
}  // namespace

void VibratorBtnUI::Feedback() {
  // SwitchBtnUI::OnClick calls this after Manager::Switch(), so Trigger already sees the new
  // state: turning haptics on plays kind 1, turning them off only logs a line.
  VibratorManager::Trigger(1);
}

}  // namespace brimble
