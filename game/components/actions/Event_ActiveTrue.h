// Event_ActiveTrue: switches its object on (bound from elsewhere, as an inactive object runs
// nothing of its own).
#pragma once
#include "game/level/ObjectBaseBehaviour.h"

namespace brimble {

class Event_ActiveTrue : public Extends<Event_ActiveTrue, ObjectBaseBehaviour> {
 public:
  void _ActiveTrue();  // activates its object
};

}  // namespace brimble
