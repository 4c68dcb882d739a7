// Event_CheckBoolDo: a flag and a branch on it.
#pragma once
#include "engine/core/EventList.h"
#include "game/level/ObjectBaseBehaviour.h"

namespace brimble {

class Event_CheckBoolDo : public Extends<Event_CheckBoolDo, ObjectBaseBehaviour> {
 public:
  bool bool_value = false;  // the flag
  EventList doTrueEvent;    // invoked by _DoEvent while the flag is set
  EventList doFalseEvent;   // invoked by _DoEvent while it is clear

  void _DoEvent();
  void _ChangeBool(bool value);
  void _ChangeBoolNegation();
};

}  // namespace brimble
