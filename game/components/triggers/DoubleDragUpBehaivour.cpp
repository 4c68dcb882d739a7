// Two fingers dragged up together.
#include "game/components/triggers/DoubleDragUpBehaivour.h"

#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "game/framework/GameController.h"

namespace brimble {

// Measures the pointer's movement since the previous frame while the object is held, and publishes
// the outcome in moveup for the partner to read. A press sets the reference point, Update advances
// it on each held frame, and after a release the next Update clears the flag. Each half invokes
// its own list only.
void DoubleDragUpBehaivour::OnPointerDown(const PointerEventData&) {
  down = true;
  downPos = Input::MousePosition();
}

void DoubleDragUpBehaivour::OnPointerUp(const PointerEventData&) {
  down = false;
}

void DoubleDragUpBehaivour::Update() {
  if (!down) {
    moveup = false;
    return;
  }
  const Vec3 now = Input::MousePosition();
  const Vec3 d = now - downPos;
  // Length includes sideways movement, while y only has to exceed 1: with mintdis 10, a step of
  // (12, 2) counts and (0, 9) does not.
  if (d.Length() > mintdis && d.y > 1) {
    moveup = true;
    const DoubleDragUpBehaivour* other = otherBehaviour.get();
    if (other && other->moveup && GameController::gaming) onMoveUp.Invoke();
  } else {
    moveup = false;
  }
  // Moving the reference on keeps a slow drag from adding up: five steps of 4 pixels stay below a
  // mintdis of 10.
  downPos = now;
}

namespace {
const TypeRegistration<DoubleDragUpBehaivour> reg("DoubleDragUpBehaivour", [](auto& t) {
  t.Field("mintdis", &DoubleDragUpBehaivour::mintdis)
      .Field("otherBehaviour", &DoubleDragUpBehaivour::otherBehaviour)
      .Field("down", &DoubleDragUpBehaivour::down)
      .Field("moveup", &DoubleDragUpBehaivour::moveup)
      .Field("downPos", &DoubleDragUpBehaivour::downPos)
      .Field("onMoveUp", &DoubleDragUpBehaivour::onMoveUp);
});
}  // namespace

}  // namespace brimble
