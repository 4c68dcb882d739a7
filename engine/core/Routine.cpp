/*
 * Each co_await stores in the promise what the routine waits for and suspends it; Ready later
 * checks that record against the clocks passed in.
 */
#include "engine/core/Routine.h"

#include "engine/core/Time.h"

namespace brimble {

co::suspend_always Routine::promise_type::await_transform(WaitSeconds w) {
  wait = Wait::Game;
  until = Time::time + static_cast<double>(w.seconds);
  return {};
}
co::suspend_always Routine::promise_type::await_transform(WaitSecondsUnscaled w) {
  wait = Wait::Unscaled;
  until = Time::unscaledTime + static_cast<double>(w.seconds);
  return {};
}
co::suspend_always Routine::promise_type::await_transform(NextFrame) {
  wait = Wait::Frame;
  frame = Time::frameCount;
  return {};
}

bool Routine::Ready(double gameTime, double unscaledTime, long long frame) const {
  if (Done()) return false;
  const promise_type& p = h_.promise();
  switch (p.wait) {
    case promise_type::Wait::None:
      return true;
    case promise_type::Wait::Game:
      // The tolerance absorbs rounding in the clock: with until at 2.0, a time of 1.9999999995
      // already counts.
      return gameTime + 1e-9 >= p.until;
    case promise_type::Wait::Unscaled:
      return unscaledTime + 1e-9 >= p.until;
    case promise_type::Wait::Frame:
      // A wait begun in frame 7 is over from frame 8.
      return frame > p.frame;
  }
  return false;
}

}  // namespace brimble
