/*
 * Exposes the 2D body's settings by name and passes its motion calls to the one PhysicsWorld2D.
 * Gravity setters store their value before handing over the whole body, so the world finds it up
 * to date. Changing the body type instead marks the object as changed.
 */
#include "engine/physics/Rigidbody2D.h"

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
  PhysicsWorld2D::Get().Remove(*this);
}

void Rigidbody2D::OnEnable() {
  PhysicsWorld2D::Get().Add(*this);
}

void Rigidbody2D::OnDisable() {
  PhysicsWorld2D::Get().Remove(*this);
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode mode) {
  PhysicsWorld2D::Get().AddForce(*this, force, mode);
}

void Rigidbody2D::SetVelocity(Vec2 v) {
  PhysicsWorld2D::Get().SetVelocity(*this, v);
}

Vec2 Rigidbody2D::Velocity() const {
  return PhysicsWorld2D::Get().Velocity(*this);
}

void Rigidbody2D::SetAngularVelocity(float w) {
  PhysicsWorld2D::Get().SetAngularVelocity(*this, w);
}

float Rigidbody2D::AngularVelocity() const {
  return PhysicsWorld2D::Get().AngularVelocity(*this);
}

// The switch is kept apart from gravityScale: with a scale of 2, off and on again leaves the 2
// untouched.
void Rigidbody2D::SetUseGravity(bool on) {
  useGravity_ = on;
  PhysicsWorld2D::Get().SetGravity(*this);
}

void Rigidbody2D::SetGravityScale(float s) {
  gravityScale = s;
  PhysicsWorld2D::Get().SetGravity(*this);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D t) {
  // Setting the same type again returns before the world is told; a body outside the world just
  // keeps the new type.
  if (bodyType == t) return;
  bodyType = t;
  if (inWorld_) PhysicsWorld2D::Get().Changed(*Object());
}

}  // namespace brimble
