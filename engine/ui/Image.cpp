// Image geometry: plain, horizontally / vertically filled and radially filled sprites.
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/FieldTraits.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UiDraw.h"
#include "engine/ui/UiRect.h"

namespace brimble {

namespace {
const TypeRegistration<Image> reg("Image", [](auto& t) {
  t.Field("sprite", &Image::sprite)
      .Field("fillAmount", &Image::fillAmount)
      .Field("fillMethod", &Image::fillMethod)
      .Field("fillOrigin", &Image::fillOrigin)
      .Field("fillClockwise", &Image::fillClockwise)
      .Field("preserveAspect", &Image::preserveAspect)
      .Field("cover", &Image::cover)
      .Field("coverPivot", &Image::coverPivot)
      .Method("SetFillAmount", &Image::SetFillAmount);
});

// The texture coordinate of a local point: u to the right, v downward, both 0..1 over the area.
Vec2 UvOf(const UiRectArea& a, Vec2 p) {
  return {(p.x - a.x) / a.width, 1.f - (p.y - a.y) / a.height};
}

// Where a ray from the centre at `angle` (radians, counter-clockwise from +x) leaves the area.
Vec2 EdgePoint(const UiRectArea& a, float angle) {
  const Vec2 c = a.Center();
  const float hw = a.width * 0.5f, hh = a.height * 0.5f;
  const float dx = std::cos(angle), dy = std::sin(angle);
  float t = 1e30f;
  if (std::fabs(dx) > 1e-6f) t = std::min(t, hw / std::fabs(dx));
  if (std::fabs(dy) > 1e-6f) t = std::min(t, hh / std::fabs(dy));
  Vec2 p{c.x + dx * t, c.y + dy * t};
  // Snap onto the border against rounding, so quarter fills meet the edges exactly.
  p.x = std::clamp(p.x, a.x, a.x + a.width);
  p.y = std::clamp(p.y, a.y, a.y + a.height);
  return p;
}

void AddRadial(UiDrawContext& ctx, const UiTexture& tex, const UiRectArea& a, Color c, float amount,
               int origin, bool clockwise) {
  static const float kStart[4] = {-90.f, 0.f, 90.f, 180.f};  // bottom, right, top, left
  const float start = kStart[std::clamp(origin, 0, 3)] * kDeg2Rad;
  const float sweep = amount * 2.f * kPi * (clockwise ? -1.f : 1.f);
  const Vec2 centre = a.Center();
  // Corner directions, as angles; a corner lies on the fill's border when the sweep passes it.
  const float hw = a.width * 0.5f, hh = a.height * 0.5f;
  const float corners[4] = {std::atan2(hh, hw), std::atan2(hh, -hw), std::atan2(-hh, -hw),
                            std::atan2(-hh, hw)};
  struct Stop {
    float along;  // 0..|sweep| from the start
    Vec2 p;
  };
  std::vector<Stop> stops;
  stops.push_back({0, EdgePoint(a, start)});
  for (float ca : corners) {
    // Distance from the start to the corner in the sweep's direction, in 0..2pi.
    float d = clockwise ? start - ca : ca - start;
    d = std::fmod(d, 2.f * kPi);
    if (d < 0) d += 2.f * kPi;
    if (d > 1e-5f && d < std::fabs(sweep) - 1e-5f) {
      const float sx = std::cos(ca) > 0 ? a.x + a.width : a.x;
      const float sy = std::sin(ca) > 0 ? a.y + a.height : a.y;
      stops.push_back({d, {sx, sy}});
    }
  }
  std::sort(stops.begin() + 1, stops.end(),
            [](const Stop& l, const Stop& r) { return l.along < r.along; });
  stops.push_back({std::fabs(sweep), EdgePoint(a, start + sweep)});

  std::vector<Vec2> pts, uvs;
  pts.push_back(centre);
  uvs.push_back(UvOf(a, centre));
  for (const Stop& s : stops) {
    pts.push_back(s.p);
    uvs.push_back(UvOf(a, s.p));
  }
  ctx.AddFan(tex, pts.data(), uvs.data(), int(pts.size()), c);
}
}  // namespace

void Image::SetFillAmount(float f) {
  fillAmount = std::clamp(f, 0.f, 1.f);
}

void Image::Populate(UiDrawContext& ctx) {
  UiRect* r = Rect();
  if (!r) return;
  UiRectArea area = r->Rect();
  if (area.width <= 0 || area.height <= 0) return;
  const Color c = DrawColor();
  if (c.a <= 0) return;
  UiTexture tex;
  if (sprite) {
    const Vec2 natural = cover ? ctx.SpriteNaturalSize(sprite) : Vec2{};
    if (cover && natural.x > 0 && natural.y > 0) {
      // Rasterise at the covering size so the crop stays crisp, then show the part the pivot
      // names (uv runs down from the top).
      const Vec2 n = natural;
      const float k = std::max(area.width / n.x, area.height / n.y);
      const float cu = area.width / (n.x * k), cv = area.height / (n.y * k);
      const float u0 = (1 - cu) * std::clamp(coverPivot.x, 0.f, 1.f);
      const float v0 = (1 - cv) * (1 - std::clamp(coverPivot.y, 0.f, 1.f));
      const float px = ctx.PixelsPerUiUnit() * ctx.RasterScale();
      tex = ctx.SpriteTexture(sprite, std::max(1, int(std::lround(n.x * k * px))),
                              std::max(1, int(std::lround(n.y * k * px))));
      if (tex) ctx.AddQuad(tex, area, c, u0, v0, u0 + cu, v0 + cv);
      return;  // a covering picture is drawn whole: the fill is for bars and rings
    }
    if (preserveAspect) {
      const Vec2 n = ctx.SpriteNaturalSize(sprite);
      if (n.x > 0 && n.y > 0) {
        const float k = std::min(area.width / n.x, area.height / n.y);
        const Vec2 fitted{n.x * k, n.y * k};
        area = {area.x + (area.width - fitted.x) * 0.5f, area.y + (area.height - fitted.y) * 0.5f,
                fitted.x, fitted.y};
      }
    }
    const float k = ctx.PixelsPerUiUnit() * ctx.RasterScale();
    tex = ctx.SpriteTexture(sprite, std::max(1, int(std::lround(area.width * k))),
                            std::max(1, int(std::lround(area.height * k))));
    if (!tex) return;  // a missing picture draws nothing; the cache has said so in the log
  }
  const float f = std::clamp(fillAmount, 0.f, 1.f);
  if (f <= 0) return;
  if (f >= 1) {
    ctx.AddQuad(tex, area, c);
    return;
  }
  switch (fillMethod) {
    case FillMethod::Horizontal:
      if (fillOrigin == 1)
        ctx.AddQuad(tex, {area.x + area.width * (1 - f), area.y, area.width * f, area.height}, c,
                    1 - f, 0, 1, 1);
      else
        ctx.AddQuad(tex, {area.x, area.y, area.width * f, area.height}, c, 0, 0, f, 1);
      break;
    case FillMethod::Vertical:
      if (fillOrigin == 1)
        ctx.AddQuad(tex, {area.x, area.y + area.height * (1 - f), area.width, area.height * f}, c,
                    0, 0, 1, f);
      else
        ctx.AddQuad(tex, {area.x, area.y, area.width, area.height * f}, c, 0, 1 - f, 1, 1);
      break;
    case FillMethod::Radial360:
      AddRadial(ctx, tex, area, c, f, fillOrigin, fillClockwise);
      break;
  }
}

}  // namespace brimble
