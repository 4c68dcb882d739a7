// Two-finger swipes.
#include "game/components/triggers/DoubleSwipeBehaviour.h"

#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "game/framework/GameController.h"

namespace brimble {

// Compares the pointer with its press point while the object is held and keeps the result in
// movetrue, which the partner reads. downPos is written on the press and left alone by Update, so
// distance builds up over the whole hold. Release only clears down; the next Update drops
// movetrue.
void DoubleSwipeBehaviour::OnPointerDown(const PointerEventData&) {
  down = true;
  downPos = Input::MousePosition();
}

void DoubleSwipeBehaviour::OnPointerUp(const PointerEventData&) {
  down = false;
}

void DoubleSwipeBehaviour::Update() {
  if (!down) {
    movetrue = false;
    return;
  }
  const Vec3 d = Vec3(Input::MousePosition()) - downPos;
  // A zero component of targetdir switches its axis off, so a zero vector never satisfies this
  // half. With targetdir (1, 0) and mintdis 10, d of (11, -40) passes and (10, 0) does not.
  const bool alongX = (targetdir.x > 0 && d.x > mintdis) || (targetdir.x < 0 && d.x < -mintdis);
  const bool alongY = (targetdir.y > 0 && d.y > mintdis) || (targetdir.y < 0 && d.y < -mintdis);
  // When both components are set, one axis is enough: targetdir (1, 1) accepts d of (15, 0).
  movetrue = alongX || alongY;
  if (!movetrue) return;
  const DoubleSwipeBehaviour* other = otherBehaviour.get();
  if (other && other->movetrue && GameController::gaming) onSwipeTrue.Invoke();
}

namespace {
const TypeRegistration<DoubleSwipeBehaviour> reg("DoubleSwipeBehaviour", [](auto& t) {
  t.Field("mintdis", &DoubleSwipeBehaviour::mintdis)
      .Field("otherBehaviour", &DoubleSwipeBehaviour::otherBehaviour)
      .Field("down", &DoubleSwipeBehaviour::down)
      .Field("movetrue", &DoubleSwipeBehaviour::movetrue)
      .Field("targetdir", &DoubleSwipeBehaviour::targetdir)
      .Field("downPos", &DoubleSwipeBehaviour::downPos)
      .Field("onSwipeTrue", &DoubleSwipeBehaviour::onSwipeTrue);
});
}  // namespace

}  // namespace brimble
