/*
 * Holds a physics-driven picture flat and its box volume matched to the drawn size. Awake gathers
 * the parts once, and the late step corrects the transform before resizing the box.
 */
#include "game/components/movers/PhysicObjectBase.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/UiRect.h"

namespace brimble {

namespace {
const TypeRegistration<PhysicObjectBase> reg("PhysicObjectBase", [](auto& t) {
  t.Field("rect", &PhysicObjectBase::rect)
      .Field("rigi", &PhysicObjectBase::rigi)
      .Field("box_collider", &PhysicObjectBase::box_collider);
});
}  // namespace

void PhysicObjectBase::Awake() {
  SceneObject* o = Object();
  rect = o->GetComponent<UiRect>();
  rigi = o->GetComponent<Rigidbody>();
  box_collider = o->GetComponent<BoxCollider>();
}

void PhysicObjectBase::LateUpdate() {
  SceneObject* o = Object();
  const Vec3 e = o->LocalEuler();
  // Only the z turn survives. The write is skipped when x and y are already 0, so a flat picture
  // is left untouched.
  if (e.x != 0 || e.y != 0) o->SetLocalEuler({0, 0, e.z});
  const Vec3 p = o->LocalPosition();
  if (p.z != 0) o->SetLocalPosition({p.x, p.y, 0});
  UiRect* r = rect.get();
  BoxCollider* box = box_collider.get();
  if (r && box) {
    // Read again every frame so that a picture resized during play keeps a matching volume.
    const Vec2 size = r->Size();
    box->SetSize({size.x, size.y, kDepth});
  }
}

}  // namespace brimble
