// OnTriggerBehaviour: fires clickEvent whenever a body enters this object's 3D trigger volume,
// if the body's object passes the tag filter. Leaving does nothing.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/EventList.h"
#include "engine/physics/PhysicsEvents.h"
#include "game/components/triggers/TAG.h"

namespace brimble {

class OnTriggerBehaviour : public Extends<OnTriggerBehaviour, Component>, public ITriggerHandler {
 public:
  TAG _tag = TAG::Null;  // which entering objects count
  EventList clickEvent;  // a matching body entered

  void OnTriggerEnter(SceneObject& other) override;
  void InvokeClickEvent();  // invokes clickEvent at once
};

}  // namespace brimble
