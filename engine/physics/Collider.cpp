/*
 * Registers the base volume's editor fields and enters or leaves the 3D world as the component is
 * enabled or disabled.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Engine.h"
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
  if (inWorld_) Engine::Get().World3D().Remove(*this);  // templates never join: no engine needed
}

// On a UI object a box 200 units wide has a half extent of 100, which this factor turns into 1
// world unit.
float Collider::UnitScale() const {
  return Object() && Object()->GetComponent<UiRect>() ? 1.f / UiRect::kUnitsPerWorld : 1.f;
}

void Collider::SetIsTrigger(bool on) {
  if (isTrigger == on) return;
  isTrigger = on;
  if (inWorld_) Engine::Get().World3D().Changed(*Object());
}

void Collider::OnEnable() {
  Engine::Get().World3D().Add(*this);
}

void Collider::OnDisable() {
  Engine::Get().World3D().Remove(*this);
}

}  // namespace brimble
