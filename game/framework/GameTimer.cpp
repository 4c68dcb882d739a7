// The persisted minutes-and-seconds countdown.
#include "game/framework/GameTimer.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/files/SettingsStore.h"

namespace brimble {

// Counts a minutes-and-seconds pair held in statics down to zero, with one SubTime call a second
// from the Tick routine, and raises cangetreward at the end. ReSetTime only rewrites those statics
// and the store; a running routine picks the new values up on its next tick.
void GameTimer::Awake() {
  Scene::Get().DontDestroyOnLoad(Object());
  min = SettingsStore::Get().GetInt("min", 0);
  second = SettingsStore::Get().GetInt("second", 0);
  cangetreward = false;
  StartRoutine(Tick());
}

Routine GameTimer::Tick() {
  for (;;) {
    SubTime();
    co_await WaitSeconds{1.f};
  }
}

void GameTimer::SubTime() {
  // The clamp holds a finished countdown at 0:00, so later ticks pass the zero check again and
  // keep setting cangetreward until ReSetTime.
  second = std::clamp(second - 1, 0, 60);
  if (second != 0) return;
  if (min != 0) {
    min = std::clamp(min - 1, 0, 60);
    second = 59;
  } else {
    cangetreward = true;
  }
  SettingsStore::Get().SetInt("min", min);
  SettingsStore::Get().SetInt("second", second);
}

void GameTimer::ReSetTime() {
  min = 10;
  second = 30;
  SettingsStore::Get().SetInt("min", min);
  SettingsStore::Get().SetInt("second", second);
  cangetreward = false;
}

namespace {
const TypeRegistration<GameTimer> reg("GameTimer", [](auto&) {});
}

}  // namespace brimble
