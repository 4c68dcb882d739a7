/*
 * Keeps a 2D volume registered with PhysicsWorld2D while it is enabled, and tells that world when
 * its trigger switch flips.
 */
#include "engine/physics/Collider2D.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/ui/UiRect.h"

namespace brimble {

namespace {
const TypeRegistration<Collider2D> reg("Collider2D", [](auto& t) {
  t.Field("offset", &Collider2D::offset).Field("isTrigger", &Collider2D::isTrigger);
});
}  // namespace

Collider2D::~Collider2D() {
  PhysicsWorld2D::Get().Remove(*this);
}

float Collider2D::UnitScale() const {
  // At 100 UI units per world unit, a half extent of 50 becomes 0.5.
  return Object() && Object()->GetComponent<UiRect>() ? 1.f / UiRect::kUnitsPerWorld : 1.f;
}

void Collider2D::SetIsTrigger(bool on) {
  if (isTrigger == on) return;
  isTrigger = on;
  // Changed only marks the body dirty; its fixtures keep the old sensor flag until the next step
  // rebuilds them.
  if (inWorld_) PhysicsWorld2D::Get().Changed(*Object());
}

void Collider2D::OnEnable() {
  PhysicsWorld2D::Get().Add(*this);
}

void Collider2D::OnDisable() {
  PhysicsWorld2D::Get().Remove(*this);
}

}  // namespace brimble
