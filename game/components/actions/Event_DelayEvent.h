// Event_DelayEvent: invokes its list some seconds later through its object's one-slot delay: a
// second call before the first fired replaces it, 0 s or less never fires, and the wait only runs
// while the object is active.
#pragma once
#include "engine/core/EventList.h"
#include "game/level/ObjectBaseBehaviour.h"

namespace brimble {

class Event_DelayEvent : public Extends<Event_DelayEvent, ObjectBaseBehaviour> {
 public:
  EventList delayEvent;  // invoked after the delay

  void _DelayInvoke(int delaytime);  // seconds of game time
};

}  // namespace brimble
