// Event_RigibodyForce: stops its body and pushes it, leaving it kinematic or dynamic as it was.
#pragma once
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/physics/Rigidbody.h"
#include "game/components/actions/MissingPart.h"
#include "game/level/ObjectBaseBehaviour.h"

namespace brimble {

class Event_RigibodyForce : public Extends<Event_RigibodyForce, ObjectBaseBehaviour> {
 public:
  Vec3 dir;             // push direction
  float force = 0;      // times dir, newtons over one physics step
  Ref<Rigidbody> rigi;  // its object's body, taken on creation

  void Awake() override;
  void _AddForce();

 private:
  MissingPart missing_;
};

}  // namespace brimble
