/*
 * Registers the base 2D volume's editor fields and joins or leaves the 2D world with enabling and
 * disabling.
 */
#include "engine/physics/Collider2D.h"

#include "engine/core/Engine.h"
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
  if (inWorld_) Engine::Get().World2D().Remove(*this);  // templates never join: no engine needed
}

float Collider2D::UnitScale() const {
  return Object() && Object()->GetComponent<UiRect>() ? 1.f / UiRect::kUnitsPerWorld : 1.f;
}

void Collider2D::SetIsTrigger(bool on) {
  if (isTrigger == on) return;
  isTrigger = on;
  // A fixture's sensor flag is set when its body is built, so the entry is marked dirty and
  // rebuilt at the next step; writing isTrigger directly would not mark it.
  if (inWorld_) Engine::Get().World2D().Changed(*Object());
}

void Collider2D::OnEnable() {
  Engine::Get().World2D().Add(*this);
}

void Collider2D::OnDisable() {
  Engine::Get().World2D().Remove(*this);
}

}  // namespace brimble
