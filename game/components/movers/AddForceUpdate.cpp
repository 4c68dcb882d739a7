/*
 * Pushes a 3D physics body along a set direction, every frame while isAuto is set or once per
 * call. Awake settles which body is used, and both the push and the stop give up at the missing_
 * check when there is none.
 */
#include "game/components/movers/AddForceUpdate.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"

namespace brimble {

namespace {
const TypeRegistration<AddForceUpdate> reg("AddForceUpdate", [](auto& t) {
  t.Field("dir", &AddForceUpdate::dir)
      .Field("force", &AddForceUpdate::force)
      .Field("auto", &AddForceUpdate::isAuto)
      .Field("rigi", &AddForceUpdate::rigi)
      .Method("_AddForce", &AddForceUpdate::_AddForce)
      .Method("_ClearVelocity", &AddForceUpdate::_ClearVelocity);
});
}  // namespace

void AddForceUpdate::Awake() {
  if (!rigi) rigi = Object()->GetComponent<Rigidbody>();
}

void AddForceUpdate::Update() {
  if (isAuto) _AddForce();
}

void AddForceUpdate::_AddForce() {
  Rigidbody* body = rigi.get();
  if (!missing_.Check(body != nullptr, *this, "physics body")) return;
  // The push scales with frame time: dir (1, 0, 0), force 500 and a 0.02 s frame give (10, 0, 0).
  body->AddForce(dir * force * Time::deltaTime, ForceMode::Force);
}

void AddForceUpdate::_ClearVelocity() {
  Rigidbody* body = rigi.get();
  if (!missing_.Check(body != nullptr, *this, "physics body")) return;
  body->SetVelocity({0, 0, 0});
}

}  // namespace brimble
