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
  // Three points fix a 2D affine map; the transform chain is affine in x and y.
  const float k = 1.f / UiRect::kUnitsPerWorld;
  const Vec2 p0 = UiSpace::WorldToScreen(o.TransformPoint({0, 0, 0}).xy());
  const Vec2 px = UiSpace::WorldToScreen(o.TransformPoint({k, 0, 0}).xy());
  const Vec2 py = UiSpace::WorldToScreen(o.TransformPoint({0, k, 0}).xy());
  return {px.x - p0.x, px.y - p0.y, py.x - p0.x, py.y - p0.y, p0.x, p0.y};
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
