// The areas of the screen a frame has to paint again: the bounds of what changed, merged into a
// few rectangles, or the word that the whole screen is cheaper.
#pragma once
#include <vector>

namespace brimble {

// Screen pixels, origin top-left, y down (the renderer's own convention); x1, y1 exclusive.
struct PixelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool Empty() const { return x1 <= x0 || y1 <= y0; }
  long long Area() const { return Empty() ? 0 : (long long)(x1 - x0) * (y1 - y0); }
  bool Intersects(const PixelRect& o) const {
    return !Empty() && !o.Empty() && x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
  }
  bool operator==(const PixelRect&) const = default;
};

PixelRect Union(const PixelRect& a, const PixelRect& b);         // the smallest rect holding both
PixelRect Intersection(const PixelRect& a, const PixelRect& b);  // empty when they do not meet

struct DamageLimits {
  int maxRects = 8;           // more areas than this are merged until there are this many
  int maxInputs = 256;        // more changed bounds than this: the whole screen
  float maxCoverage = 0.55f;  // merged areas covering more of the screen than this: the whole
};

// Merges `changed` (each clipped to the screen, empty ones dropped) into at most
// limits.maxRects rectangles that cover every changed pixel, without two of them overlapping.
// An empty result means nothing to paint; `whole` is set instead when painting the whole screen
// costs less or is needed (too many areas, or too much of the screen).
std::vector<PixelRect> MergeDamage(const std::vector<PixelRect>& changed, int screenW, int screenH,
                                   const DamageLimits& limits, bool& whole);

}  // namespace brimble
