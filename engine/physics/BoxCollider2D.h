// BoxCollider2D: a rectangle volume, `size` edge lengths around `offset` (UI units on a UI
// object).
#pragma once
#include "engine/physics/Collider2D.h"

namespace brimble {

class BoxCollider2D : public Extends<BoxCollider2D, Collider2D> {
 public:
  Vec2 size{1, 1};  // editor field: full edge lengths in the object's own units

  Shape GetShape() const override { return Shape::Box; }
  Vec2 Extents() const override { return size * 0.5f; }
  void SetSize(Vec2 s) { size = s; }  // takes effect at the next fixed step
};

}  // namespace brimble
