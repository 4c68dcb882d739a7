// Rigidbody: a 3D body on Bullet. Its object's world transform places it; after each fixed step a
// dynamic body writes its pose back. Everything is in world units (a UI picture's world position
// is its UI position / 100), seconds and kilograms. A body on an inactive object is out of the
// world; it comes back where its object is.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace brimble {

// How AddForce is applied: Force acts over one fixed step (newtons); Impulse changes the velocity
// at once (newton-seconds).
enum class ForceMode { Force, Impulse };

// Axes a body may not move along or turn about. Written in scene files as names joined by '|':
// constraints="FreezePositionZ|FreezeRotationX|FreezeRotationY" (also None, FreezePosition,
// FreezeRotation, FreezeAll).
struct RigidbodyConstraints {
  enum Bits : int {
    None = 0,
    FreezePositionX = 1 << 1,
    FreezePositionY = 1 << 2,
    FreezePositionZ = 1 << 3,
    FreezeRotationX = 1 << 4,
    FreezeRotationY = 1 << 5,
    FreezeRotationZ = 1 << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
  };
  int bits = None;
  bool Has(int b) const { return (bits & b) == b; }
  bool operator==(const RigidbodyConstraints&) const = default;
};

class Rigidbody : public Extends<Rigidbody, Component> {
 public:
  // Editor fields. `velocity` and `angularVelocity` are the starting values; read the live ones
  // with Velocity() / AngularVelocity().
  float mass = 1;                    // kilograms, above 0
  bool useGravity = true;            // world gravity 9.81 world units/s² downward
  bool isKinematic = false;          // moved only by its object's transform
  Vec3 velocity;                     // world units per second
  Vec3 angularVelocity;              // radians per second
  float drag = 0;                    // linear damping per second (0: none)
  float angularDrag = 0.05f;         // angular damping per second
  RigidbodyConstraints constraints;  // frozen axes

  ~Rigidbody() override;

  // Adds a force (Force: over the next fixed step) or an impulse (Impulse: at once), in world
  // units. Does nothing to a kinematic body or one out of the world.
  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void SetVelocity(Vec3 v);  // world units per second
  Vec3 Velocity() const;
  void SetAngularVelocity(Vec3 w);  // radians per second
  Vec3 AngularVelocity() const;
  void SetUseGravity(bool on);
  void SetIsKinematic(bool on);  // a kinematic body keeps no velocity of its own
  void SetMass(float kg);
  void SetConstraints(RigidbodyConstraints c);
  bool InWorld() const { return inWorld_; }  // false while its object is inactive

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld3D;
  bool inWorld_ = false;
};

}  // namespace brimble
