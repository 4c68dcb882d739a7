// Press, hold and release lists.
#include "game/components/triggers/TouchDownEventBehaviour.h"

#include "engine/core/TypeRegistry.h"
#include "game/framework/GameController.h"
#include "game/level/LevelBehaviour.h"

namespace brimble {

// Forwards presses, held frames and releases to three lists, each gated on GameController::gaming
// at that moment. The pointer handlers keep down current outside the gate, and Update relies on it
// for held frames. A press made before play therefore starts the held list once play is on,
// without clickEvent having fired.
void TouchDownEventBehaviour::OnPointerDown(const PointerEventData&) {
  down = true;
  if (GameController::gaming) clickEvent.Invoke();
}

void TouchDownEventBehaviour::OnPointerUp(const PointerEventData&) {
  // Cleared ahead of the gate, so a release outside play still ends the hold and no held frames
  // follow when play starts.
  down = false;
  if (GameController::gaming) onUpEvent.Invoke();
}

void TouchDownEventBehaviour::Update() {
  if (GameController::gaming && down) downUpdateEvent.Invoke();
}

namespace {
const TypeRegistration<TouchDownEventBehaviour> reg("TouchDownEventBehaviour", [](auto& t) {
  t.Field("clickEvent", &TouchDownEventBehaviour::clickEvent)
      .Field("downUpdateEvent", &TouchDownEventBehaviour::downUpdateEvent)
      .Field("onUpEvent", &TouchDownEventBehaviour::onUpEvent)
      .Field("down", &TouchDownEventBehaviour::down);
});
}  // namespace

}  // namespace brimble
