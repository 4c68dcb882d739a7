// Routines: C++20 coroutines owned by a component. A routine runs at once up to its first wait,
// then resumes in the routine pass of later frames. It dies with its component, and when its
// object is deactivated or destroyed (a deactivated object runs nothing).
#pragma once
#include <coroutine>
#include <exception>
#include <utility>

namespace brimble {

struct WaitSeconds {  // seconds of scaled game time
  float seconds;
};
struct WaitSecondsUnscaled {  // seconds of real frame time, ignoring the time scale
  float seconds;
};
struct NextFrame {};

class Routine {
 public:
  struct promise_type {
    enum class Wait { None, Game, Unscaled, Frame } wait = Wait::None;
    double until = 0;     // game or unscaled time at which the wait ends
    long long frame = 0;  // frame in which it suspended, for NextFrame
    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
    std::suspend_always await_transform(WaitSeconds w);
    std::suspend_always await_transform(WaitSecondsUnscaled w);
    std::suspend_always await_transform(NextFrame);
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Destroy(); }

  bool Done() const { return !h_ || h_.done(); }
  bool Ready(double gameTime, double unscaledTime, long long frame) const;  // may resume now
  void Resume() {
    if (!Done()) h_.resume();
  }

 private:
  void Destroy() {
    if (h_) h_.destroy();
    h_ = {};
  }
  Handle h_;
};

}  // namespace brimble
