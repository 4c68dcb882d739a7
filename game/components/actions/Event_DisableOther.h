// Event_DisableOther: a trap on a 3D trigger volume. Once armed, every object that enters and
// passes the tag filter is switched off; before that, entries pass untouched. Arming is for good.
#pragma once
#include "engine/physics/PhysicsEvents.h"
#include "game/components/triggers/TAG.h"
#include "game/level/ObjectBaseBehaviour.h"

namespace brimble {

class Event_DisableOther : public Extends<Event_DisableOther, ObjectBaseBehaviour>,
                           public ITriggerHandler {
 public:
  TAG _tag = TAG::Null;     // which entering objects to switch off
  bool canDisable = false;  // armed

  void OnTriggerEnter(SceneObject& other) override;
  void _EnableDisable();  // arms the trap; nothing disarms it
};

}  // namespace brimble
