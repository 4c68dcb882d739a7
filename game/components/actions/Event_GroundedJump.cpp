#include "game/components/actions/Event_GroundedJump.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

namespace brimble {

namespace {
const TypeRegistration<Event_GroundedJump> reg("Event_GroundedJump", [](auto& t) {
  t.Field("_tag", &Event_GroundedJump::_tag)
      .Field("dir", &Event_GroundedJump::dir)
      .Field("force", &Event_GroundedJump::force)
      .Field("isGrounded", &Event_GroundedJump::isGrounded)
      .Method("_AddForce", &Event_GroundedJump::_AddForce);
});
}  // namespace

void Event_GroundedJump::Awake() {
  rigi = Object()->GetComponent<Rigidbody>();
}

void Event_GroundedJump::OnCollisionEnter(SceneObject& other) {
  if (TagAccepts(_tag, other)) isGrounded = true;
}

// Leaving any accepted object counts as leaving the ground, even while another one is still
// underfoot: the jump is meant for one floor at a time.
void Event_GroundedJump::OnCollisionExit(SceneObject& other) {
  if (TagAccepts(_tag, other)) isGrounded = false;
}

void Event_GroundedJump::_AddForce() {
  if (!isGrounded) return;
  Rigidbody* body = rigi.get();
  if (!missing_.Check(body != nullptr, *this, "physics body")) return;
  // A jumper may wait kinematic (held in place) until its first jump.
  body->SetIsKinematic(false);
  body->AddForce(dir * force, ForceMode::Force);
}

}  // namespace brimble
