// Presses anywhere.
#include "game/components/triggers/OnMouseDownAny.h"

#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"

namespace brimble {

// Polls the primary button once a frame and invokes the list in the frame it goes down, so holding
// it does not repeat.
void OnMouseDownAny::Update() {
  if (Input::GetMouseButtonDown(0)) onMouseDown.Invoke();
}

namespace {
const TypeRegistration<OnMouseDownAny> reg("OnMouseDownAny", [](auto& t) {
  t.Field("onMouseDown", &OnMouseDownAny::onMouseDown);
});
}  // namespace

}  // namespace brimble
