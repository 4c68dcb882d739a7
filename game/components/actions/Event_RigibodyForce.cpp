/*
 * Zeroes the velocity of the body found in Awake and then applies a force to it, so each push
 * starts from rest.
 */
#include "game/components/actions/Event_RigibodyForce.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

namespace brimble {

namespace {
const TypeRegistration<Event_RigibodyForce> reg("Event_RigibodyForce", [](auto& t) {
  t.Field("dir", &Event_RigibodyForce::dir)
      .Field("force", &Event_RigibodyForce::force)
      .Method("_AddForce", &Event_RigibodyForce::_AddForce);
});
}  // namespace

void Event_RigibodyForce::Awake() {
  rigi = Object()->GetComponent<Rigidbody>();
}

void Event_RigibodyForce::_AddForce() {
  Rigidbody* body = rigi.get();
  if (!missing_.Check(body != nullptr, *this, "physics body")) return;
  // Without this the push would add to whatever speed the body already has.
  body->SetVelocity({});
  body->AddForce(dir * force, ForceMode::Force);
}

}  // namespace brimble
