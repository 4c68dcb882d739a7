// Event_ActiveFalse: switches its object off; everything on it stops, pending delays included.
#pragma once
#include "game/level/ObjectBaseBehaviour.h"

namespace brimble {

class Event_ActiveFalse : public Extends<Event_ActiveFalse, ObjectBaseBehaviour> {
 public:
  void _ActiveFalse();  // deactivates its object
};

}  // namespace brimble
