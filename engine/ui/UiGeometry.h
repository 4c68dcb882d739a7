// 2D affine maps between an element's own UI units and screen pixels, shared by drawing, hit
// tests and the screen rectangles the automation reads.
#pragma once
#include "engine/core/Math.h"
#include "engine/ui/UiRect.h"

namespace brimble {

class SceneObject;

// p' = (a*x + c*y + tx, b*x + d*y + ty)
struct UiAffine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  float Determinant() const { return a * d - b * c; }
  bool Invertible() const { return Determinant() != 0.f; }
  UiAffine Inverse() const;
};

// Own local UI units (pivot at 0, 0) to screen pixels (origin lower-left, y up).
UiAffine LocalUiToScreen(const SceneObject& o);
// The screen-pixel bounding box of a rectangle given in own local UI units.
UiRectArea ScreenBounds(const UiAffine& m, const UiRectArea& local);

}  // namespace brimble
