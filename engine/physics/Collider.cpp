/*
 * Keeps a 3D volume's presence in PhysicsWorld3D in line with its component: enabling adds it,
 * while disabling or destruction removes it.
 */
#include "engine/physics/Collider.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/PhysicsWorld3D.h"
#include "engine/ui/UiRect.h"

namespace brimble {

namespace {
const TypeRegistration<Collider> reg("Collider", [](auto& t) {
  t.Field("center", &Collider::center).Field("isTrigger", &Collider::isTrigger);
});
}  // namespace

Collider::~Collider() {
  // Remove returns at once when inWorld_ is already false, so destruction after a disable changes
  // nothing.
  PhysicsWorld3D::Get().Remove(*this);
}

float Collider::UnitScale() const {
  return Object() && Object()->GetComponent<UiRect>() ? 1.f / UiRect::kUnitsPerWorld : 1.f;
}

void Collider::SetIsTrigger(bool on) {
  if (isTrigger == on) return;
  isTrigger = on;
  // Outside the world no notice is needed: Add marks the object dirty.
  if (inWorld_) PhysicsWorld3D::Get().Changed(*Object());
}

void Collider::OnEnable() {
  PhysicsWorld3D::Get().Add(*this);
}

void Collider::OnDisable() {
  PhysicsWorld3D::Get().Remove(*this);
}

}  // namespace brimble
