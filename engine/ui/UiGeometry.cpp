// Affine maps from an element's UI units to the screen.
#include "engine/ui/UiGeometry.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/UiCamera.h"

namespace brimble {

UiAffine UiAffine::Inverse() const {
  const float det = Determinant();
  if (det == 0.f) return {0, 0, 0, 0, 0, 0};
  const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
  return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

UiAffine LocalUiToScreen(const SceneObject& o) {
  // Three points fix a 2D affine map; the transform chain is affine in x and y. The axis points
  // lie a whole world unit out, so float rounding near large pixel coordinates stays negligible.
  const Vec2 p0 = UiSpace::WorldToScreen(o.TransformPoint({0, 0, 0}).xy());
  const Vec2 px = UiSpace::WorldToScreen(o.TransformPoint({1, 0, 0}).xy());
  const Vec2 py = UiSpace::WorldToScreen(o.TransformPoint({0, 1, 0}).xy());
  const float k = 1.f / UiRect::kUnitsPerWorld;
  return {(px.x - p0.x) * k, (px.y - p0.y) * k, (py.x - p0.x) * k, (py.y - p0.y) * k, p0.x, p0.y};
}

UiRectArea ScreenBounds(const UiAffine& m, const UiRectArea& r) {
  const Vec2 pts[4] = {m.Apply(r.Min()), m.Apply({r.x + r.width, r.y}), m.Apply(r.Max()),
                       m.Apply({r.x, r.y + r.height})};
  Vec2 lo = pts[0], hi = pts[0];
  for (const Vec2& p : pts) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace brimble
