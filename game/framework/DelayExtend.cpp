// The one-slot delay and the timed-routine delay.
#include "game/framework/DelayExtend.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

namespace brimble {

// A time of 0 or less still drops the pending callback, so such a call cancels it.
void DelayEventHandler::Delay(float timer_, OnTimeOverEventHandler ontimerOverEvent) {
  onTimerOver = std::move(ontimerOverEvent);
  timer = timer_;
  start = timer_ > 0;
}

void DelayEventHandler::Update() {
  if (!start || timer <= 0 || !onTimerOver) return;
  timer -= Time::deltaTime;
  if (timer <= 0) {
    start = false;
    // Moved out first: the callback may arm the slot again.
    auto cb = std::move(onTimerOver);
    // A moved-from std::function is in an unspecified state, so it is emptied explicitly, and
    // before the call, or it would wipe a callback armed inside it.
    onTimerOver = nullptr;
    cb();
  }
}

DelayEventHandler* DelayExtend::GetDelayEventHandler(Component* behaviour) {
  SceneObject* o = behaviour->Object();
  // Reusing the handler keeps the slot to one per object: two components on the same object
  // replace each other's pending call.
  if (auto* h = o->GetComponent<DelayEventHandler>()) return h;
  return o->AddComponent<DelayEventHandler>();
}

Component* DelayExtend::Delay(Component* behaviour, float timer,
                              DelayEventHandler::OnTimeOverEventHandler onTimerOverHandler) {
  GetDelayEventHandler(behaviour)->Delay(timer, std::move(onTimerOverHandler));
  return behaviour;
}

// The callback is taken by value so that the coroutine's frame owns it through the wait.
Routine DelayExtend::DelayEvent(float seconds, std::function<void()> delayEvent) {
  co_await WaitSeconds{seconds};
  if (delayEvent) delayEvent();
}

namespace {
const TypeRegistration<DelayEventHandler> reg("DelayEventHandler", [](auto&) {});
}

}  // namespace brimble
