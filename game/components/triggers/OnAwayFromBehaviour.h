// OnAwayFromBehaviour: _CheckAway fires the list whenever its object lies farther than awayDis
// from where it was created. It has no memory: every check while away fires again.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/EventList.h"
#include "engine/core/Math.h"

namespace brimble {

class OnAwayFromBehaviour : public Extends<OnAwayFromBehaviour, Component> {
 public:
  Vec2 InitPos;          // anchored position on creation, UI units
  float awayDis = 0;     // UI units
  EventList onAwayFrom;  // a check found the object away

  void Awake() override;
  void _CheckAway();  // runs the distance test once
};

}  // namespace brimble
