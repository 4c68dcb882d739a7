/*
 * Exposes the 3D body component to scene loading and forwards its motion calls to the engine's 3D
 * physics world, which holds the live state. The public fields are settings: the world copies the
 * starting velocities when the body is enabled and reads the rest when it builds the native body.
 * Setters therefore store the field first, then notify the world.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/PhysicsWorld3D.h"

namespace brimble {

namespace {
// Order matters: Format walks entries 1 to 6 as the single axes, so combined names must stay after
// them.
constexpr std::pair<const char*, int> kConstraintNames[] = {
    {"None", RigidbodyConstraints::None},
    {"FreezePositionX", RigidbodyConstraints::FreezePositionX},
    {"FreezePositionY", RigidbodyConstraints::FreezePositionY},
    {"FreezePositionZ", RigidbodyConstraints::FreezePositionZ},
    {"FreezeRotationX", RigidbodyConstraints::FreezeRotationX},
    {"FreezeRotationY", RigidbodyConstraints::FreezeRotationY},
    {"FreezeRotationZ", RigidbodyConstraints::FreezeRotationZ},
    {"FreezePosition", RigidbodyConstraints::FreezePosition},
    {"FreezeRotation", RigidbodyConstraints::FreezeRotation},
    {"FreezeAll", RigidbodyConstraints::FreezeAll},
};
}  // namespace

template <>
struct FieldTraits<RigidbodyConstraints> : TextTraits<RigidbodyConstraints> {
  static std::string Kind() { return "RigidbodyConstraints"; }
  static bool ParseText(std::string_view s, RigidbodyConstraints& out, LoadContext& ctx) {
    // Bits gather in a local, so an unknown name leaves `out` untouched.
    RigidbodyConstraints c;
    for (std::string_view part : SplitList(s, '|')) {
      part = Trim(part);
      if (part.empty()) continue;
      auto it = std::find_if(std::begin(kConstraintNames), std::end(kConstraintNames),
                             [&](const auto& n) { return part == n.first; });
      if (it == std::end(kConstraintNames))
        return ctx.Fail("unknown constraint \"" + std::string(part) + "\"");
      c.bits |= it->second;
    }
    out = c;
    return true;
  }
  static std::string Format(RigidbodyConstraints c) {
    if (c.bits == RigidbodyConstraints::None) return "None";
    std::string out;
    // Combined names are never written: "FreezeRotationZ | FreezePositionX" comes back as
    // "FreezePositionX|FreezeRotationZ".
    for (int i = 1; i <= 6; ++i)  // the single axes, in order
      if (c.Has(kConstraintNames[i].second)) {
        if (!out.empty()) out += '|';
        out += kConstraintNames[i].first;
      }
    return out;
  }
};

namespace {
const TypeRegistration<Rigidbody> reg("Rigidbody", [](auto& t) {
  t.Field("mass", &Rigidbody::mass)
      .Field("useGravity", &Rigidbody::useGravity)
      .Field("isKinematic", &Rigidbody::isKinematic)
      .Field("velocity", &Rigidbody::velocity)
      .Field("angularVelocity", &Rigidbody::angularVelocity)
      .Field("drag", &Rigidbody::drag)
      .Field("angularDrag", &Rigidbody::angularDrag)
      .Field("constraints", &Rigidbody::constraints)
      .Method("SetUseGravity", &Rigidbody::SetUseGravity)
      .Method("SetIsKinematic", &Rigidbody::SetIsKinematic);
});
}  // namespace

Rigidbody::~Rigidbody() {
  if (inWorld_) Engine::Get().World3D().Remove(*this);  // templates never join: no engine needed
}

void Rigidbody::OnEnable() {
  Engine::Get().World3D().Add(*this);
}

void Rigidbody::OnDisable() {
  Engine::Get().World3D().Remove(*this);
}

// ForceMode::Force accumulates until the next step; other modes change the velocity at once.
// Kinematic or unregistered bodies ignore both.
void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
  Engine::Get().World3D().AddForce(*this, force, mode);
}

void Rigidbody::SetVelocity(Vec3 v) {
  Engine::Get().World3D().SetVelocity(*this, v);
}

// Reads the live value, zero while unregistered; the `velocity` field isn't updated by motion or
// by SetVelocity.
Vec3 Rigidbody::Velocity() const {
  return Engine::Get().World3D().Velocity(*this);
}

void Rigidbody::SetAngularVelocity(Vec3 w) {
  Engine::Get().World3D().SetAngularVelocity(*this, w);
}

Vec3 Rigidbody::AngularVelocity() const {
  return Engine::Get().World3D().AngularVelocity(*this);
}

// Needs no rebuild: the world reapplies settings to an existing dynamic body, and one built later
// reads the field.
void Rigidbody::SetUseGravity(bool on) {
  useGravity = on;
  Engine::Get().World3D().SetUseGravity(*this);
}

// Switching swaps the native body at the next step, so an unchanged value returns early to avoid a
// needless rebuild.
void Rigidbody::SetIsKinematic(bool on) {
  if (isKinematic == on) return;
  isKinematic = on;
  if (inWorld_) Engine::Get().World3D().Changed(*Object());
}

// Mass and inertia are fixed when the native body is built, hence the rebuild, which carries the
// current velocity over.
void Rigidbody::SetMass(float kg) {
  mass = kg;
  if (inWorld_) Engine::Get().World3D().Changed(*Object());
}

// The rebuild also cancels motion along newly frozen axes: velocity (3, 2, 0) with FreezePositionX
// becomes (0, 2, 0).
void Rigidbody::SetConstraints(RigidbodyConstraints c) {
  constraints = c;
  if (inWorld_) Engine::Get().World3D().Changed(*Object());
}

}  // namespace brimble
