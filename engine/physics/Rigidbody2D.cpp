/*
 * Passes a 2D body's calls on to the engine's 2D physics world, with the body itself as the
 * argument; no native body is held here. Enabling adds it and disabling removes it, while inWorld_
 * is only read here: the world, a friend class, sets it.
 */
#include "engine/physics/Rigidbody2D.h"

#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/PhysicsWorld2D.h"

namespace brimble {

namespace {
const TypeRegistration<Rigidbody2D> reg("Rigidbody2D", [](auto& t) {
  t.Field("bodyType", &Rigidbody2D::bodyType)
      .Field("gravityScale", &Rigidbody2D::gravityScale)
      .Field("velocity", &Rigidbody2D::velocity)
      .Field("mass", &Rigidbody2D::mass)
      .Method("SetUseGravity", &Rigidbody2D::SetUseGravity)
      .Method("SetGravityScale", &Rigidbody2D::SetGravityScale);
});
}  // namespace

Rigidbody2D::~Rigidbody2D() {
  if (inWorld_) Engine::Get().World2D().Remove(*this);  // templates never join: no engine needed
}

void Rigidbody2D::OnEnable() {
  Engine::Get().World2D().Add(*this);
}

void Rigidbody2D::OnDisable() {
  Engine::Get().World2D().Remove(*this);
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode mode) {
  Engine::Get().World2D().AddForce(*this, force, mode);
}

void Rigidbody2D::SetVelocity(Vec2 v) {
  Engine::Get().World2D().SetVelocity(*this, v);
}

Vec2 Rigidbody2D::Velocity() const {
  return Engine::Get().World2D().Velocity(*this);
}

void Rigidbody2D::SetAngularVelocity(float w) {
  Engine::Get().World2D().SetAngularVelocity(*this, w);
}

float Rigidbody2D::AngularVelocity() const {
  return Engine::Get().World2D().AngularVelocity(*this);
}

// The flag is stored first because SetGravity gets only the body and has to read the new state
// from it.
void Rigidbody2D::SetUseGravity(bool on) {
  useGravity_ = on;
  Engine::Get().World2D().SetGravity(*this);
}

// Leaves useGravity_ alone: with gravity off, a scale of 3 is stored but gravity stays off.
void Rigidbody2D::SetGravityScale(float s) {
  gravityScale = s;
  Engine::Get().World2D().SetGravity(*this);
}

// Out of the world only the field changes; OnEnable later hands the body over with its new type.
void Rigidbody2D::SetBodyType(RigidbodyType2D t) {
  if (bodyType == t) return;
  bodyType = t;
  if (inWorld_) Engine::Get().World2D().Changed(*Object());
}

}  // namespace brimble
