// Two objects pressed at once.
#include "game/components/triggers/DoubleTouchBehaviour.h"

#include "engine/core/TypeRegistry.h"

namespace brimble {

// Each press records itself in touchDown and then looks at the partner's flag, so the check
// happens at the moment of a press and needs no per-frame update.
void DoubleTouchBehaviour::OnPointerDown(const PointerEventData&) {
  touchDown = true;
  if (DoubleTouchBehaviour* partner = touchBehaviour.get(); partner && partner->touchDown)
    onDoubleTouch.Invoke();
}

void DoubleTouchBehaviour::OnPointerUp(const PointerEventData&) {
  // Until this runs, each new press on the partner finds the flag set and fires the partner's
  // list.
  touchDown = false;
}

namespace {
const TypeRegistration<DoubleTouchBehaviour> reg("DoubleTouchBehaviour", [](auto& t) {
  t.Field("touchBehaviour", &DoubleTouchBehaviour::touchBehaviour)
      .Field("onDoubleTouch", &DoubleTouchBehaviour::onDoubleTouch)
      .Field("touchDown", &DoubleTouchBehaviour::touchDown);
});
}  // namespace

}  // namespace brimble
