// CircleCollider2D: a disc volume of `radius` around `offset` (UI units on a UI object). A scaled
// object scales the disc by its larger axis.
#pragma once
#include "engine/physics/Collider2D.h"

namespace brimble {

class CircleCollider2D : public Extends<CircleCollider2D, Collider2D> {
 public:
  float radius = 0.5f;  // editor field: in the object's own units

  Shape GetShape() const override { return Shape::Circle; }
  Vec2 Extents() const override { return {radius, radius}; }
  void SetRadius(float r) { radius = r; }  // takes effect at the next fixed step
};

}  // namespace brimble
