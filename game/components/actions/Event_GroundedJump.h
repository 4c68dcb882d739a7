// Event_GroundedJump: a jump that needs ground under it. Contacts with accepted objects say when
// the body stands; a jump asked for in the air is refused, so a player cannot climb by tapping.
#pragma once
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsEvents.h"
#include "engine/physics/Rigidbody.h"
#include "game/components/actions/MissingPart.h"
#include "game/components/triggers/TAG.h"
#include "game/level/ObjectBaseBehaviour.h"

namespace brimble {

class Event_GroundedJump : public Extends<Event_GroundedJump, ObjectBaseBehaviour>,
                           public ICollisionHandler {
 public:
  TAG _tag = TAG::Null;    // which contacts count as ground
  Vec3 dir;                // jump direction
  float force = 0;         // times dir, newtons over one physics step
  Ref<Rigidbody> rigi;     // its object's body, taken on creation
  bool isGrounded = true;  // standing on ground; a level starts with its jumper standing

  void Awake() override;
  void OnCollisionEnter(SceneObject& other) override;
  void OnCollisionExit(SceneObject& other) override;
  void _AddForce();  // jumps if grounded, else nothing

 private:
  MissingPart missing_;
};

}  // namespace brimble
