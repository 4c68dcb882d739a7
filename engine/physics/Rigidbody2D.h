// Rigidbody2D: a 2D body on Box2D, in the x/y plane of its object. Its object's world transform
// places it; after each fixed step a dynamic body writes its position and z rotation back. World
// units (a UI picture's world position is its UI position / 100), seconds and kilograms. A body on
// an inactive object is out of the world; it comes back where its object is.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Math.h"
#include "engine/physics/Rigidbody.h"

namespace brimble {

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
template <>
struct EnumNames<RigidbodyType2D> {
  static constexpr const char* type = "RigidbodyType2D";
  static constexpr EnumName<RigidbodyType2D> names[] = {{"Dynamic", RigidbodyType2D::Dynamic},
                                                        {"Kinematic", RigidbodyType2D::Kinematic},
                                                        {"Static", RigidbodyType2D::Static}};
};

class Rigidbody2D : public Extends<Rigidbody2D, Component> {
 public:
  // Editor fields. `velocity` is the starting value; read the live one with Velocity().
  RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
  float gravityScale = 1;  // times the world gravity (9.81 world units/s² downward)
  Vec2 velocity;           // world units per second
  float mass = 1;          // kilograms, above 0; spread over the volumes by their areas

  ~Rigidbody2D() override;

  // Adds a force (Force: over the next fixed step) or an impulse (Impulse: at once), in world
  // units. Only a dynamic body moves under it.
  void AddForce(Vec2 force, ForceMode mode = ForceMode::Force);
  void SetVelocity(Vec2 v);  // world units per second
  Vec2 Velocity() const;
  void SetAngularVelocity(float w);  // radians per second
  float AngularVelocity() const;
  // Gravity off keeps gravityScale, so switching it on again restores the same pull.
  void SetUseGravity(bool on);
  bool UseGravity() const { return useGravity_; }
  void SetGravityScale(float s);
  void SetBodyType(RigidbodyType2D t);
  bool InWorld() const { return inWorld_; }  // false while its object is inactive

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld2D;
  bool inWorld_ = false;
  bool useGravity_ = true;
};

}  // namespace brimble
