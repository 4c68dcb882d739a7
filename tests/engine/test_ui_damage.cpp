// Merging the bounds of what changed into the few areas a frame paints again: every changed
// pixel stays covered, no pixel is painted twice, and past the limits the whole screen is cheaper.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/UiDamage.h"

namespace brimble {
namespace {

constexpr int kW = 200, kH = 100;

struct MergeCase {
  const char* what;
  std::vector<PixelRect> changed;
  DamageLimits limits;
  bool whole;                     // expected: the whole screen instead
  std::vector<PixelRect> expect;  // expected areas, in any order; empty: only the properties
};

TEST(UiDamage, MergesChangedBoundsIntoFewAreasCoveringEveryChangedPixel) {
  const DamageLimits usual;
  DamageLimits two;
  two.maxRects = 2;
  DamageLimits fewInputs;
  fewInputs.maxInputs = 3;
  const MergeCase cases[] = {
      {"nothing changed", {}, usual, false, {}},
      {"empty bounds dropped", {{5, 5, 5, 9}, {7, 3, 2, 8}}, usual, false, {}},
      {"apart stay apart", {{0, 0, 10, 10}, {50, 50, 60, 60}}, usual, false,
       {{0, 0, 10, 10}, {50, 50, 60, 60}}},
      {"overlapping joined", {{0, 0, 10, 10}, {5, 5, 20, 12}}, usual, false, {{0, 0, 20, 12}}},
      // The union of the first two reaches the third, which met neither of them.
      {"joined in a chain", {{0, 0, 10, 10}, {8, 0, 30, 4}, {12, 8, 40, 20}, {25, 15, 35, 30}},
       usual, false, {{0, 0, 40, 30}}},
      {"clipped to the screen", {{-20, -20, 10, 10}, {190, 90, 260, 300}, {300, 0, 320, 10}},
       usual, false, {{0, 0, 10, 10}, {190, 90, 200, 100}}},
      // Three areas for two: the two nearest ones share one.
      {"the cheapest pair merged", {{0, 0, 10, 10}, {12, 0, 22, 10}, {150, 80, 160, 90}}, two,
       false, {{0, 0, 22, 10}, {150, 80, 160, 90}}},
      {"many small ones", {{0, 0, 4, 4}, {10, 0, 14, 4}, {20, 0, 24, 4}, {30, 0, 34, 4},
                           {0, 50, 4, 54}, {10, 50, 14, 54}, {20, 50, 24, 54}, {30, 50, 34, 54},
                           {100, 20, 104, 24}, {110, 20, 114, 24}, {120, 20, 124, 24}},
       usual, false, {}},
      {"most of the screen", {{0, 0, 120, 100}}, usual, true, {}},
      {"most of the screen in pieces", {{0, 0, 60, 100}, {70, 0, 130, 100}}, usual, true, {}},
      {"too many to sort out", {{0, 0, 1, 1}, {5, 5, 6, 6}, {9, 9, 10, 10}, {20, 20, 21, 21}},
       fewInputs, true, {}},
  };
  for (const MergeCase& c : cases) {
    SCOPED_TRACE(c.what);
    bool whole = !c.whole;
    const std::vector<PixelRect> areas = MergeDamage(c.changed, kW, kH, c.limits, whole);
    EXPECT_EQ(whole, c.whole);
    if (c.whole) {
      EXPECT_TRUE(areas.empty());
      continue;
    }
    EXPECT_LE(int(areas.size()), c.limits.maxRects);
    if (!c.expect.empty()) {
      EXPECT_EQ(areas.size(), c.expect.size());
      for (const PixelRect& e : c.expect) {
        bool found = false;
        for (const PixelRect& a : areas) found = found || a == e;
        EXPECT_TRUE(found) << "missing " << e.x0 << "," << e.y0 << " " << e.x1 << "," << e.y1;
      }
    }
    // Every changed pixel on the screen is painted, and exactly once.
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const PixelRect px{x, y, x + 1, y + 1};
        bool changed = false;
        for (const PixelRect& r : c.changed) changed = changed || r.Intersects(px);
        int painted = 0;
        for (const PixelRect& a : areas) painted += a.Intersects(px);
        if (changed && painted == 0) ADD_FAILURE() << "pixel " << x << "," << y << " unpainted";
        if (painted > 1) ADD_FAILURE() << "pixel " << x << "," << y << " painted twice";
      }
  }
}

TEST(UiDamage, UnionAndIntersectionTreatEmptyRectsAsNothing) {
  const PixelRect a{0, 0, 10, 10}, b{5, 5, 20, 8}, none{};
  EXPECT_EQ(Union(a, b), (PixelRect{0, 0, 20, 10}));
  EXPECT_EQ(Union(none, b), b);
  EXPECT_EQ(Union(a, none), a);
  EXPECT_EQ(Intersection(a, b), (PixelRect{5, 5, 10, 8}));
  EXPECT_TRUE(Intersection(a, PixelRect{10, 0, 20, 10}).Empty()) << "edges that only touch";
  EXPECT_FALSE(a.Intersects(PixelRect{10, 0, 20, 10}));
  EXPECT_FALSE(none.Intersects(a));
}

}  // namespace
}  // namespace brimble
