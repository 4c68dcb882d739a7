// Swipes on one object.
#include "game/components/triggers/OnSwipeBehaviour.h"

#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"

namespace brimble {

// Adds swipe tests to the inherited pointer state: the base sets mouseDown on a press and clears
// it on release, and Update measures movement only in between. Movement is taken from downPos, and
// whether that point advances each frame decides between testing speed and testing distance. Fire
// may also clear mouseDown, which ends testing until the next press.
void OnSwipeBehaviour::OnPointerDown(const PointerEventData& e) {
  downPos = Input::MousePosition();
  // The base call sets mouseDown, without which Update would return at once; its hook runs with
  // downPos already set.
  TouchEventBehaviour::OnPointerDown(e);
}

void OnSwipeBehaviour::Fire(const EventList& list) {
  list.Invoke();
  if (!updateEvent) mouseDown = false;  // one frame per press; this frame's tests still run
}

void OnSwipeBehaviour::Update() {
  if (!mouseDown) return;
  const Vec3 now = Input::MousePosition();
  const Vec3 d = now - downPos;
  // The length is of the screen movement; the z of both points is 0.
  const bool far = d.Length() > mintdis;
  // The tests are independent, so one movement can fire several lists: with mintdis 20, d of (20,
  // 15) has length 25 and fires onSwipe, onSwipeRight and onSwipeUp.
  if (far && checkAll) Fire(onSwipe);
  // The margin of 1 pixel keeps a straight vertical move from counting as sideways too.
  if (far && d.x > 1 && checkRight) Fire(onSwipeRight);
  if (far && d.x < -1 && checkLeft) Fire(onSwipeLeft);
  if (far && d.y > 1 && checkUp) Fire(onSwipeUp);
  if (far && d.y < -1 && checkDown) Fire(onSwipeDown);
  // With updateEvent clear the press point stays, so slow movement builds up until it passes
  // mintdis.
  if (updateEvent) downPos = now;
}

namespace {
const TypeRegistration<OnSwipeBehaviour> reg("OnSwipeBehaviour", [](auto& t) {
  t.Field("downPos", &OnSwipeBehaviour::downPos)
      .Field("updateEvent", &OnSwipeBehaviour::updateEvent)
      .Field("mintdis", &OnSwipeBehaviour::mintdis)
      .Field("onSwipe", &OnSwipeBehaviour::onSwipe)
      .Field("onSwipeRight", &OnSwipeBehaviour::onSwipeRight)
      .Field("onSwipeLeft", &OnSwipeBehaviour::onSwipeLeft)
      .Field("onSwipeUp", &OnSwipeBehaviour::onSwipeUp)
      .Field("onSwipeDown", &OnSwipeBehaviour::onSwipeDown)
      .Field("checkAll", &OnSwipeBehaviour::checkAll)
      .Field("checkRight", &OnSwipeBehaviour::checkRight)
      .Field("checkLeft", &OnSwipeBehaviour::checkLeft)
      .Field("checkUp", &OnSwipeBehaviour::checkUp)
      .Field("checkDown", &OnSwipeBehaviour::checkDown);
});
}  // namespace

}  // namespace brimble
