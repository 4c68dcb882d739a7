// Routines: C++20 coroutines owned by a component. A routine runs at once up to its first wait,
// then resumes in the routine pass of later frames. It dies with its component, and when its
// object is deactivated or destroyed (a deactivated object runs nothing).
#pragma once
#include <exception>
#include <utility>
#if __has_include(<coroutine>)
#include <coroutine>
namespace brimble::co {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace brimble::co
#else
// The browser toolchain's library (LLVM 14) still keeps coroutines in std::experimental; the
// compiler finds the traits there too.
#include <experimental/coroutine>
namespace brimble::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace brimble::co
#endif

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
      return Routine(co::coroutine_handle<promise_type>::from_promise(*this));
    }
    co::suspend_always initial_suspend() noexcept { return {}; }
    co::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
    co::suspend_always await_transform(WaitSeconds w);
    co::suspend_always await_transform(WaitSecondsUnscaled w);
    co::suspend_always await_transform(NextFrame);
  };
  using Handle = co::coroutine_handle<promise_type>;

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
