// On2DTriggerBehaviour: fires onTrigegrEvent whenever a body enters this object's 2D trigger
// volume, if the body's object passes the tag filter. Leaving does nothing.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/EventList.h"
#include "engine/physics/PhysicsEvents.h"
#include "game/components/triggers/TAG.h"

namespace brimble {

class On2DTriggerBehaviour : public Extends<On2DTriggerBehaviour, Component>,
                             public ITrigger2DHandler {
 public:
  TAG _tag = TAG::Null;      // which entering objects count
  EventList onTrigegrEvent;  // a matching body entered

  void OnTriggerEnter2D(SceneObject& other) override;
  void InvokeClickEvent();  // invokes onTrigegrEvent at once
};

}  // namespace brimble
