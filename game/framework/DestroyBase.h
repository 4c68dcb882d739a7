// DestroyBase: one piece of a DestroyEffect burst. It waits weightless inside the effect; launched,
// it takes a random size, one random push and gravity, shrinks to nothing in a second, then goes
// back to its place in the effect, still and weightless, and tells the effect it is done.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace brimble {

class DestroyEffect;
class Rigidbody;

class DestroyBase : public Extends<DestroyBase, Component> {
 public:
  static constexpr float kShrinkSeconds = 1;

  Ref<Rigidbody> rigi;  // the piece's body, taken on creation

  void Awake() override;                   // takes the body and switches its gravity off
  void ActiveThis(DestroyEffect* effect);  // launches the piece

  // The push and size of the next launch: integer components x -200..199, y -100..249,
  // z -200..199 and a uniform scale 0.1..0.5, from one generator for the whole game.
  static Vec3 RandomPush();
  static float RandomScale();

 private:
  void Finish(DestroyEffect* effect);
};

}  // namespace brimble
