// SphereCollider: a ball volume of `radius` around `center` (UI units on a UI object). A scaled
// object scales the ball by its largest axis.
#pragma once
#include "engine/physics/Collider.h"

namespace brimble {

class SphereCollider : public Extends<SphereCollider, Collider> {
 public:
  float radius = 0.5f;  // editor field: in the object's own units

  Shape GetShape() const override { return Shape::Sphere; }
  Vec3 Extents() const override { return {radius, radius, radius}; }
  void SetRadius(float r) { radius = r; }  // takes effect at the next fixed step
};

}  // namespace brimble
