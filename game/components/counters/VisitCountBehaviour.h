// VisitCountBehaviour: remembers how many times its object has been shown, across runs of the
// game, for a level that changes when the player leaves it and comes back. Each time the object
// starts, the count stored under "Visits_" + key goes up by one and one of the two lists fires.
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/EventList.h"

namespace brimble {

class VisitCountBehaviour : public Extends<VisitCountBehaviour, Component> {
 public:
  std::string key;          // names the count in the settings store; one per level
  int visits = 0;           // this visit's number, from 1, taken on start
  EventList onFirstVisit;   // the count was 0 before this start
  EventList onReturnVisit;  // the object was shown before, in this run or an earlier one

  void Start() override;
  void _ForgetVisits();  // the next start is a first visit again

  std::string StoreKey() const { return "Visits_" + key; }
};

}  // namespace brimble
