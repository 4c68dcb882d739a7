// PhysicsWorld2D: the Box2D world behind Rigidbody2D and the 2D volumes. Components register on
// enable and leave on disable; native bodies are (re)built lazily at the start of the next fixed
// step, in registration order, so a run repeats bit for bit. Engine-internal.
#pragma once
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/PhysicsWorld3D.h"
#include "engine/physics/Rigidbody2D.h"

namespace brimble {

class Collider2D;
class SceneObject;

// The engine object owns the one world (Engine::World2D), as it owns its systems.
class PhysicsWorld2D {
 public:
  PhysicsWorld2D();
  ~PhysicsWorld2D();
  PhysicsWorld2D(const PhysicsWorld2D&) = delete;
  PhysicsWorld2D& operator=(const PhysicsWorld2D&) = delete;

  void Add(Rigidbody2D& body);
  void Remove(Rigidbody2D& body);
  void Add(Collider2D& volume);
  void Remove(Collider2D& volume);
  void Changed(const SceneObject& object);  // rebuild its native body at the next step

  // One fixed step of `seconds`; appends the pairs that began or ended touching.
  void Step(float seconds, std::vector<PhysicsEvent>& events);
  void Reset();  // drops the world; registered components come back at the next step
  size_t ObjectCount() const;

  void AddForce(Rigidbody2D& body, Vec2 force, ForceMode mode);
  void SetVelocity(Rigidbody2D& body, Vec2 v);
  Vec2 Velocity(const Rigidbody2D& body) const;
  void SetAngularVelocity(Rigidbody2D& body, float w);
  float AngularVelocity(const Rigidbody2D& body) const;
  void SetGravity(Rigidbody2D& body);  // reads gravityScale and the gravity switch

  void Outlines(std::vector<VolumeOutline>& out) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace brimble
