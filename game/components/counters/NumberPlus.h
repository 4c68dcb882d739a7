// NumberPlus: counts calls; from the call that reaches the target on, every call fires.
#pragma once
#include "engine/core/EventList.h"
#include "game/level/ObjectBaseBehaviour.h"

namespace brimble {

class NumberPlus : public Extends<NumberPlus, ObjectBaseBehaviour> {
 public:
  EventList numGet;   // the count has reached targetNum (this call and every later one)
  int targetNum = 0;  // calls needed
  int num = 0;        // calls so far

  void _NumberPlus();
};

}  // namespace brimble
