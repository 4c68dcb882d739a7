// CountDownBehavoiur: counts whole seconds down from `time`, sending the number to show every
// frame ("5" in the first second ... "1" in the last, never "0"), then fires once per start.
#pragma once
#include "engine/core/EventList.h"
#include "game/level/ObjectBaseBehaviour.h"

namespace brimble {

class CountDownBehavoiur : public Extends<CountDownBehavoiur, ObjectBaseBehaviour> {
 public:
  int time = 5;                    // seconds of the countdown
  float timer = 5;                 // seconds left
  StringEventList onNumberChange;  // the number to show, every frame while counting
  EventList onCountDownComplete;   // the time is up
  bool start = false;              // counting

  void Update() override;
  void _StartCountDown();  // from `time`; ignored while counting
  void _StopCountDown();   // the next start begins again from `time`
};

}  // namespace brimble
