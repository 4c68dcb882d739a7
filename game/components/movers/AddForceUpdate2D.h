// AddForceUpdate2D: pushes a 2D body with a steady force, `dir` × `force` × frame time every frame
// while `auto` is set, or once per _AddForce call.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "game/components/actions/MissingPart.h"

namespace brimble {

class Rigidbody2D;

class AddForceUpdate2D : public Extends<AddForceUpdate2D, Component> {
 public:
  Vec3 dir;               // force direction
  float force = 0;        // force factor
  bool isAuto = true;     // "auto" in scene files (a C++ keyword): push every frame
  Ref<Rigidbody2D> rigi;  // set in the level, or its object's body when left empty

  void Awake() override;
  void Update() override;
  void _AddForce();       // one push of dir × force × frame time (continuous-force mode)
  void _ClearVelocity();  // stops the body

 private:
  MissingPart missing_;
};

}  // namespace brimble
