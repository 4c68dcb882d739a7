// Event_ChangeSbIndex: moves its object to a sibling position; among UI siblings a higher index
// is drawn later, on top.
#pragma once
#include "game/level/ObjectBaseBehaviour.h"

namespace brimble {

class Event_ChangeSbIndex : public Extends<Event_ChangeSbIndex, ObjectBaseBehaviour> {
 public:
  int index = 0;  // sibling index to move to (clamped to the siblings there are)

  void _ChangeSbIndex();
};

}  // namespace brimble
