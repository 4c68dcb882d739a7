// Delayed calls. The one-slot delay (DelayExtend::Delay) keeps one pending callback per scene
// object in a DelayEventHandler on that object: a new call replaces the pending one, 0 s or less
// never fires, and the slot only counts while its object is active. NewDelay is the multi-shot
// variant: each call is its own timed routine.
#pragma once
#include <functional>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace brimble {

class DelayEventHandler : public Extends<DelayEventHandler, Component> {
 public:
  using OnTimeOverEventHandler = std::function<void()>;

  OnTimeOverEventHandler onTimerOver;  // the pending callback
  float timer = 0;                     // seconds of game time left
  bool start = false;                  // a countdown is armed

  // Stores the callback and the time, replacing a pending one without calling it; arms only
  // when timer_ > 0.
  void Delay(float timer_, OnTimeOverEventHandler ontimerOverEvent);
  void Update() override;
};

struct DelayExtend {
  // Arms the one slot of behaviour's object to call handler after `timer` seconds of game time.
  static Component* Delay(Component* behaviour, float timer,
                          DelayEventHandler::OnTimeOverEventHandler onTimerOverHandler);
  // The slot of behaviour's object, added if there is none.
  static DelayEventHandler* GetDelayEventHandler(Component* behaviour);
  // Waits `seconds` of game time on selfBehaviour, then calls delayEvent. Calls do not replace
  // each other; the routine dies with the component or when its object is deactivated.
  template <class T>
  static T* NewDelay(T* selfBehaviour, float seconds, std::function<void()> delayEvent) {
    selfBehaviour->StartRoutine(DelayEvent(seconds, std::move(delayEvent)));
    return selfBehaviour;
  }
  static Routine DelayEvent(float seconds, std::function<void()> delayEvent);
};

}  // namespace brimble
