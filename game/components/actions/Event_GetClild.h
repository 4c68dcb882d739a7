// Event_GetClild: adopts another object as a child of its object, keeping where it stands.
#pragma once
#include "engine/core/Handle.h"
#include "game/components/actions/MissingPart.h"
#include "game/level/ObjectBaseBehaviour.h"

namespace brimble {

class Event_GetClild : public Extends<Event_GetClild, ObjectBaseBehaviour> {
 public:
  Ref<SceneObject> child;  // object to adopt

  void _GetChild();  // keeps child's world placement

 private:
  MissingPart missing_;
};

}  // namespace brimble
