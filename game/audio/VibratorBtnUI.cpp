// The haptics toggle button.
#include "game/audio/VibratorBtnUI.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/audio/VibratorManager.h"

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

void VibratorBtnUI::Awake() {
  if (VibratorManager::IsiPad()) {
    Object()->SetActive(false);
    return;
  }
  Ref<VibratorBtnUI> self(this);
  if (Button* b = btn.get())
    b->onClick.AddListener([self] {
      if (VibratorBtnUI* s = self.get()) s->OnClick();
    });
  firstload = true;
}

void VibratorBtnUI::Update() {
  if (!firstload) return;
  firstload = false;
  // The switch's listeners are never removed, so the listener must outlive a destroyed button.
  Ref<VibratorBtnUI> self(this);
  VibratorManager::BindEvent([self](bool on) {
    if (VibratorBtnUI* s = self.get()) s->UpdateInfo(on);
  });
}

void VibratorBtnUI::OnClick() {
  VibratorManager::Switch();
  VibratorManager::Trigger(1);
}

void VibratorBtnUI::UpdateInfo(bool vibratoron) {
  if (SceneObject* on = vibratorOn.get()) on->SetActive(vibratoron);
  if (SceneObject* off = vibratorOff.get()) off->SetActive(!vibratoron);
}

}  // namespace brimble
