// Merging changed bounds into a few damage rectangles. Each painted area costs a fill and a pass
// over the frame's batches, so many small areas are worth fewer larger ones; overlapping areas
// would paint the same pixels twice, so they always become one.
#include "engine/ui/UiDamage.h"

#include <algorithm>
#include <cstddef>
#include <limits>

namespace brimble {

PixelRect Union(const PixelRect& a, const PixelRect& b) {
  if (a.Empty()) return b;
  if (b.Empty()) return a;
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

PixelRect Intersection(const PixelRect& a, const PixelRect& b) {
  PixelRect r{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1),
              std::min(a.y1, b.y1)};
  return r.Empty() ? PixelRect{} : r;
}

namespace {

// Joins overlapping rectangles until none overlap; a union can reach a third one, so it repeats.
void JoinOverlapping(std::vector<PixelRect>& rects) {
  bool joined = true;
  while (joined) {
    joined = false;
    for (size_t i = 0; i < rects.size() && !joined; ++i)
      for (size_t j = i + 1; j < rects.size(); ++j)
        if (rects[i].Intersects(rects[j])) {
          rects[i] = Union(rects[i], rects[j]);
          rects.erase(rects.begin() + std::ptrdiff_t(j));
          joined = true;
          break;
        }
  }
}

}  // namespace

std::vector<PixelRect> MergeDamage(const std::vector<PixelRect>& changed, int screenW, int screenH,
                                   const DamageLimits& limits, bool& whole) {
  whole = false;
  const PixelRect screen{0, 0, screenW, screenH};
  std::vector<PixelRect> rects;
  rects.reserve(changed.size());
  for (const PixelRect& c : changed) {
    const PixelRect r = Intersection(c, screen);
    if (!r.Empty()) rects.push_back(r);
  }
  if (int(rects.size()) > limits.maxInputs) {
    whole = true;
    return {};
  }
  JoinOverlapping(rects);
  const int most = std::max(1, limits.maxRects);
  while (int(rects.size()) > most) {
    // The pair whose union adds the fewest pixels that did not change.
    size_t bi = 0, bj = 1;
    long long best = std::numeric_limits<long long>::max();
    for (size_t i = 0; i < rects.size(); ++i)
      for (size_t j = i + 1; j < rects.size(); ++j) {
        const long long waste = Union(rects[i], rects[j]).Area() - rects[i].Area() - rects[j].Area();
        if (waste < best) {
          best = waste;
          bi = i;
          bj = j;
        }
      }
    rects[bi] = Union(rects[bi], rects[bj]);
    rects.erase(rects.begin() + std::ptrdiff_t(bj));
    JoinOverlapping(rects);
  }
  long long area = 0;
  for (const PixelRect& r : rects) area += r.Area();
  if (double(area) > double(limits.maxCoverage) * double(screen.Area())) {
    whole = true;
    return {};
  }
  return rects;
}

}  // namespace brimble
