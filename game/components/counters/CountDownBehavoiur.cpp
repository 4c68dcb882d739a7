/*
 * Runs a clock in Update from _StartCountDown until it reaches zero or _StopCountDown is called.
 */
#include "game/components/counters/CountDownBehavoiur.h"

#include <algorithm>
#include <string>

#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

namespace brimble {

namespace {
using C = CountDownBehavoiur;
const TypeRegistration<C> reg("CountDownBehavoiur", [](auto& t) {
  t.Field("time", &C::time)
      .Field("timer", &C::timer)
      .Field("onNumberChange", &C::onNumberChange)
      .Field("onCountDownComplete", &C::onCountDownComplete)
      .Field("start", &C::start)
      .Method("_StartCountDown", &C::_StartCountDown)
      .Method("_StopCountDown", &C::_StopCountDown);
});
}  // namespace

void CountDownBehavoiur::_StartCountDown() {
  if (start) return;
  start = true;
  timer = static_cast<float>(time);
}

void CountDownBehavoiur::_StopCountDown() {
  start = false;
}

void CountDownBehavoiur::Update() {
  if (!start) return;
  timer = std::max(timer - Time::deltaTime, 0.f);
  // Truncating and adding one names the second in progress: 4.98 gives "5" and 0.3 gives "1", as
  // does the final 0.
  onNumberChange.Invoke(std::to_string(static_cast<int>(timer) + 1));
  // The exact comparison works because the clamp above turns an overshoot into exactly 0.
  if (timer == 0) {
    onCountDownComplete.Invoke();
    start = false;
  }
}

}  // namespace brimble
