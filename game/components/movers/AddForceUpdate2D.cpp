/*
 * Drives a 2D physics body with a force scaled by frame time, and can bring it to rest. The
 * per-frame update and outside callers share one push method, so the body check and the scaling
 * are the same for both.
 */
#include "game/components/movers/AddForceUpdate2D.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Rigidbody2D.h"

namespace brimble {

namespace {
const TypeRegistration<AddForceUpdate2D> reg("AddForceUpdate2D", [](auto& t) {
  t.Field("dir", &AddForceUpdate2D::dir)
      .Field("force", &AddForceUpdate2D::force)
      .Field("auto", &AddForceUpdate2D::isAuto)
      .Field("rigi", &AddForceUpdate2D::rigi)
      .Method("_AddForce", &AddForceUpdate2D::_AddForce)
      .Method("_ClearVelocity", &AddForceUpdate2D::_ClearVelocity);
});
}  // namespace

void AddForceUpdate2D::Awake() {
  // A body assigned in the level wins; the object's own is only a fallback.
  if (!rigi) rigi = Object()->GetComponent<Rigidbody2D>();
}

void AddForceUpdate2D::Update() {
  if (isAuto) _AddForce();
}

void AddForceUpdate2D::_AddForce() {
  Rigidbody2D* body = rigi.get();
  if (!missing_.Check(body != nullptr, *this, "physics body")) return;
  body->AddForce(dir.xy() * force * Time::deltaTime, ForceMode::Force);  // z dropped
}

void AddForceUpdate2D::_ClearVelocity() {
  Rigidbody2D* body = rigi.get();
  if (!missing_.Check(body != nullptr, *this, "physics body")) return;
  // This does not clear isAuto, so the next Update pushes the body again.
  body->SetVelocity({0, 0});
}

}  // namespace brimble
