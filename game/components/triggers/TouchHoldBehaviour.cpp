// The hold timer.
#include "game/components/triggers/TouchHoldBehaviour.h"

#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

namespace brimble {

// Adds frame time to a running total while counting is on, and fires onHoldSuccessDo once that
// total reaches touchDur. The other three methods only switch counting or clear the total, so
// split holds add up: with touchDur 2, a hold of 1.5 s, a pause and 0.5 s more succeed.
void TouchHoldBehaviour::Update() {
  if (!_isStart) return;
  _timer += Time::deltaTime;
  if (_timer >= touchDur) {
    // The time stays: a new start without a stop succeeds again on its next frame.
    _isStart = false;
    // Counting is already off here, so a listener that calls _OnHoldStart keeps its restart.
    onHoldSuccessDo.Invoke();
  }
}

void TouchHoldBehaviour::_OnHoldStart() {
  _isStart = true;
}

void TouchHoldBehaviour::_OnHoldPause() {
  _isStart = false;
}

void TouchHoldBehaviour::_onHoldStop() {
  _isStart = false;
  _timer = 0;
}

namespace {
const TypeRegistration<TouchHoldBehaviour> reg("TouchHoldBehaviour", [](auto& t) {
  t.Field("touchDur", &TouchHoldBehaviour::touchDur)
      .Field("onHoldSuccessDo", &TouchHoldBehaviour::onHoldSuccessDo)
      .Field("_timer", &TouchHoldBehaviour::_timer)
      .Field("_isStart", &TouchHoldBehaviour::_isStart)
      .Method("_OnHoldStart", &TouchHoldBehaviour::_OnHoldStart)
      .Method("_OnHoldPause", &TouchHoldBehaviour::_OnHoldPause)
      .Method("_onHoldStop", &TouchHoldBehaviour::_onHoldStop);
});
}  // namespace

}  // namespace brimble
