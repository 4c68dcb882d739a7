// GameTimer: a minutes-and-seconds countdown that survives scene loads and persists itself under
// "min" and "second" after each minute step; cangetreward turns true when it has run out.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace brimble {

class GameTimer : public Extends<GameTimer, Component> {
 public:
  static inline int min = 0;
  static inline int second = 0;
  static inline bool cangetreward = false;

  void Awake() override;    // keeps the object across loads, reads the store, ticks every second
  static void SubTime();    // one second off; stores both values when a minute boundary is passed
  static void ReSetTime();  // 10:30 again

 private:
  Routine Tick();
};

}  // namespace brimble
