// PhysicsWorld3D: the Bullet world behind Rigidbody and the 3D volumes. Components register on
// enable and leave on disable; the native objects are (re)built lazily at the start of the next
// fixed step, in registration order, so a run repeats bit for bit. Engine-internal: level code
// talks to the components.
#pragma once
#include <memory>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/physics/Rigidbody.h"

namespace brimble {

class Collider;
class SceneObject;

// A pair that began or stopped touching during a fixed step, delivered after the step.
struct PhysicsEvent {
  enum Kind { TriggerEnter, TriggerExit, CollisionEnter, CollisionExit };
  Kind kind;
  bool is2D;
  Ref<SceneObject> a, b;
};

// One volume as the F3 view draws it, world units.
struct VolumeOutline {
  bool round = false;  // sphere or circle: `half.x` is the radius
  bool trigger = false;
  Vec3 center;          // world position of the volume's centre
  Vec3 half;            // half extents (box) in its own axes
  float rotationZ = 0;  // degrees
};

// The engine object owns the one world (Engine::World3D), as it owns its systems.
class PhysicsWorld3D {
 public:
  PhysicsWorld3D();
  ~PhysicsWorld3D();
  PhysicsWorld3D(const PhysicsWorld3D&) = delete;
  PhysicsWorld3D& operator=(const PhysicsWorld3D&) = delete;

  void Add(Rigidbody& body);
  void Remove(Rigidbody& body);
  void Add(Collider& volume);
  void Remove(Collider& volume);
  void Changed(const SceneObject& object);  // rebuild its native objects at the next step

  // One fixed step of `seconds`; appends the pairs that began or ended touching.
  void Step(float seconds, std::vector<PhysicsEvent>& events);
  // Drops every native object and the world itself; registered components come back at the next
  // step. Touching pairs are forgotten without exit events.
  void Reset();
  size_t ObjectCount() const;  // objects with a body or a volume in the world

  void AddForce(Rigidbody& body, Vec3 force, ForceMode mode);
  void SetVelocity(Rigidbody& body, Vec3 v);
  Vec3 Velocity(const Rigidbody& body) const;
  void SetAngularVelocity(Rigidbody& body, Vec3 w);
  Vec3 AngularVelocity(const Rigidbody& body) const;
  void SetUseGravity(Rigidbody& body);  // reads body.useGravity

  void Outlines(std::vector<VolumeOutline>& out) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace brimble
