// BoxCollider: a box volume, `size` edge lengths around `center` (UI units on a UI object).
#pragma once
#include "engine/physics/Collider.h"

namespace brimble {

class BoxCollider : public Extends<BoxCollider, Collider> {
 public:
  Vec3 size{1, 1, 1};  // editor field: full edge lengths in the object's own units

  Shape GetShape() const override { return Shape::Box; }
  Vec3 Extents() const override { return size * 0.5f; }
  void SetSize(Vec3 s) { size = s; }  // takes effect at the next fixed step
};

}  // namespace brimble
