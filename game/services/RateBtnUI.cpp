// The rate button.
#include "game/services/RateBtnUI.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/files/Log.h"
#include "engine/ui/Button.h"
#include "game/services/RateManager.h"

namespace brimble {

void RateBtnUI::Awake() {
  Button* b = Object()->GetComponent<Button>();
  // Without a button the error is logged and no click is bound.
  if (!b) {
    Log::Error("RateBtnUI", Object()->Path() + " has no Button");
    return;
  }
  // The listener captures a handle instead of the bare pointer, so a click that comes after this
  // component is destroyed finds nothing and does nothing.
  Ref<RateBtnUI> self(this);
  b->onClick.AddListener([self] {
    if (RateBtnUI* r = self.get()) r->OnClick();
  });
}

void RateBtnUI::OnClick() {
  RateManager::Show();
}

namespace {
const TypeRegistration<RateBtnUI> reg("RateBtnUI",
                                      [](auto& t) { t.Method("OnClick", &RateBtnUI::OnClick); });
}  // namespace

}  // namespace brimble
