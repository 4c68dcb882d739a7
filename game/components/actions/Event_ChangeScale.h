// Event_ChangeScale: sets or tweens its object's uniform local scale; only the tween reports
// its end.
#pragma once
#include "engine/core/EventList.h"
#include "game/level/ObjectBaseBehaviour.h"

namespace brimble {

class Event_ChangeScale : public Extends<Event_ChangeScale, ObjectBaseBehaviour> {
 public:
  float scale = 0;             // uniform target scale
  bool tween = false;          // animate instead of setting at once
  float tweenduration = 0.3f;  // seconds
  EventList scaleFinishEvent;  // the scale tween completed (never for an instant change)

  void _ChangeScale();
};

}  // namespace brimble
