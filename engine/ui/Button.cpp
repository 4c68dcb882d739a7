// Button: click routing and its pressed / disabled looks.
#include "engine/ui/Button.h"

#include "engine/core/TypeRegistry.h"

namespace brimble {

namespace {
// Turns pointer callbacks into a pressed state and onClick calls. Down and up only change
// pressed_, which Look turns into a tint, while a pointer click goes through Click, the same gate
// that calls from code pass.
const TypeRegistration<Button> reg("Button", [](auto& t) {
  t.Field("interactable", &Button::interactable)
      .Field("onClick", &Button::onClick)
      .Method("SetInteractable", &Button::SetInteractable)
      .Method("Click", &Button::Click);
});
constexpr Color kPressed{0.78f, 0.78f, 0.78f, 1.f};
constexpr Color kDisabled{0.6f, 0.6f, 0.6f, 0.55f};
constexpr Color kNormal{1, 1, 1, 1};
}  // namespace

void Button::SetInteractable(bool on) {
  interactable = on;
  if (!on) pressed_ = false;
}

void Button::Click() {
  if (interactable && IsActiveAndEnabled()) onClick.Invoke();
}

Color Button::Look() const {
  if (!interactable) return kDisabled;
  return pressed_ ? kPressed : kNormal;
}

void Button::OnPointerDown(const PointerEventData&) {
  if (interactable) pressed_ = true;
}

void Button::OnPointerUp(const PointerEventData&) {
  pressed_ = false;
}

void Button::OnPointerClick(const PointerEventData&) {
  Click();
}

void Button::OnDisable() {
  // EventSystem skips disabled components, so the pointer up would not arrive to clear this.
  pressed_ = false;
}

}  // namespace brimble
