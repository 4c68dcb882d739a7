// The drag components and the screen bounds, driven with the finger through the real input
// path on small scenes (tests/fixtures/toolkit) and, for the bounds, the game's main scene.
#include <gtest/gtest.h>

#include "engine/ui/UiCamera.h"
#include "game/components/drag/DragBackFront.h"
#include "game/components/drag/DragToMerge.h"
#include "game/components/drag/DragToTarget.h"
#include "game/components/drag/HorizontalDrag.h"
#include "game/components/drag/MoveToBehaviour.h"
#include "game/components/drag/PosClampBehaviour.h"
#include "game/components/drag/VerticalDrag.h"
#include "game/framework/ZepKit.h"
#include "game/level/LevelBehaviour.h"
#include "tests/game/input_fixture.h"

namespace brimble::testing {
namespace {

// Fixture for the finger tests. A gesture is built from Down, MoveTo and Up, which run a frame
// themselves, so a dragged object is already moving before Frames adds more. The tests then
// compare world positions, anchored positions and the names that Record collected from the events.
class Drag : public InputWorld {
 protected:
  // Press at `from`, move to `to` and hold there until the smoothed follow has arrived, release.
  static void DragAndDrop(Vec2 from, Vec2 to) {
    Down(from);
    MoveTo(to);
    // The follow closes a third of the gap each frame, so after sixty frames about (2/3)^60 of the
    // way is left, far below the tolerance of ExpectNear. With a short hold the object would be
    // dropped while still trailing behind `to`, and tests of exact drop points would fail.
    Frames(60);
    Up(to);
  }
  // A world point as the screen shows it (1080 x 1920: 100 pixels a world unit, origin middle).
  static Vec2 Px(Vec2 world) { return Vec2{540, 960} + world * 100.f; }
};

// The tolerance is in the unit of the values passed in: world units from WorldOf, pixels from
// Centre, canvas units from Anchored. The default suits world units, where 0.001 is a tenth of a
// pixel at 1080 x 1920; callers comparing the other two pass a wider one.
void ExpectNear(Vec2 got, Vec2 want, float tol = 1e-3f) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
}

//-----------------------------------------------------------------------------
// Screen bounds
//-----------------------------------------------------------------------------
TEST_F(Drag, BoundsAreTheMarkersAsTheUiCameraSeesThem) {
  struct Case {
    int w, h;
  };
  // The three shapes differ in aspect ratio, so a bound that merely scaled with width or height
  // could not match in each of them.
  for (const Case c : {Case{1080, 1920}, Case{900, 2000}, Case{1536, 2048}}) {
    SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h);
    ResetGameState();
    Device::SetScreenSize(c.w, c.h);
    // The bounds are static and outlive a scene. Zeroing them first means the values checked below
    // were set by this load and not by the previous pass.
    TestOutSide::min = TestOutSide::max = {0, 0};
    Load("scenes/Main");
    Frames(1);
    const UiCamera* cam = UiCamera::Main();
    ASSERT_NE(cam, nullptr);
    const float w = float(c.w), h = float(c.h);
    // The top left marker is expected 10 px from the left edge and 30 px below the top, the bottom
    // right one 30 px from the right edge and 100 px above the bottom. The minimum then takes x
    // from the first and y from the second, the maximum the reverse.
    const Vec3 lt = cam->ScreenToWorld({10, h - 30, 0});
    const Vec3 rb = cam->ScreenToWorld({w - 30, 100, 0});
    ExpectNear(TestOutSide::min, {lt.x, rb.y});
    ExpectNear(TestOutSide::max, {rb.x, lt.y});
    // At this size the result can be worked out by hand, independent of the camera's own
    // conversion: (10 - 540) / 100 = -5.3 and (100 - 960) / 100 = -8.6 for the minimum, (1050 -
    // 540) / 100 = 5.1 and (1890 - 960) / 100 = 9.3 for the maximum.
    if (c.w == 1080) {
      ExpectNear(TestOutSide::min, {-5.3f, -8.6f});
      ExpectNear(TestOutSide::max, {5.1f, 9.3f});
    }
  }
}

//-----------------------------------------------------------------------------
// Drops on a target
//-----------------------------------------------------------------------------
TEST_F(Drag, DropCloserThanSuccessDisReachesTheTarget) {
  struct Case {
    float dx;  // world units from the basket
    bool reached;
  };
  // 0.1 itself is a hair short after the screen-to-world rounding, so the edge is tested a
  // ten-thousandth past it.
  for (const Case c :
       {Case{0.09f, true}, Case{0.0999f, true}, Case{0.1001f, false}, Case{0.5f, false}}) {
    SCOPED_TRACE(c.dx);
    // Loading afresh puts the apple back at its start and gives it new event lists, so a case does
    // not depend on where the last one dropped it.
    Fixture("drag");
    auto* d = Get<DragToTarget>("Apple");
    Record(d->onMoveToTarget, "reached");
    Record(d->moveButCantSuccess, "refused");
    // The basket lies at world (2, 0), so a dx of 0.09 releases the finger at pixel (749, 960),
    // nine pixels to its right.
    DragAndDrop(Centre("Apple"), Px({2 + c.dx, 0}));
    EXPECT_EQ(Fired(), c.reached ? "reached" : "");
    // Both outcomes are checked before any time passes: a hit is not snapped to the basket's
    // centre either, it keeps its dx.
    ExpectNear(WorldOf("Apple"), {2 + c.dx, 0});  // dropped there; a miss tweens home from there
    Seconds(0.1f);
    if (!c.reached) {
      EXPECT_GT(Anchored("Apple").x, -200.f);  // still on its way home
    }
    // Together with the 0.1 s above this makes 0.25 s, by which time the way home must be
    // finished. The two waits thus enclose the length of the tween from both sides.
    Seconds(0.15f);
    ExpectNear(Anchored("Apple"), c.reached ? Vec2{200 + c.dx * 100, 0} : Vec2{-200, 0}, 0.1f);
    fired.clear();
  }
}

// Checks the drawing order through the raycast as well as the sibling index, since the topmost hit
// is what the player sees and can grab next. The basket is confirmed on top first, otherwise the
// later result would prove nothing.
TEST_F(Drag, DroppedPictureIsDrawnAboveItsSiblings) {
  Fixture("drag");
  const Vec2 basket = Centre("Basket");
  ASSERT_EQ(EventSystem::RaycastTop(basket), Find("Basket"));
  DragAndDrop(Centre("Apple"), basket);
  EXPECT_EQ(EventSystem::RaycastTop(basket), Find("Apple"));
  EXPECT_EQ(Find("Apple")->Parent(), Find("Game"));
  EXPECT_EQ(Find("Apple")->SiblingIndex(), int(Find("Game")->ChildCount()) - 1);
}

TEST_F(Drag, RefusedDropGoesHomeAndSaysSo) {
  Fixture("drag");
  auto* d = Get<DragToTarget>("Apple");
  Record(d->onMoveToTarget, "reached");
  Record(d->moveButCantSuccess, "refused");
  // The drop lands right on the basket, so distance cannot be the cause of the refusal; this
  // switch alone turns it down.
  d->_SetCanSuccess(false);
  DragAndDrop(Centre("Apple"), Centre("Basket"));
  // Lets the tween home end before the second attempt, which grabs the apple wherever Centre finds
  // it at that moment.
  Seconds(0.25f);
  EXPECT_EQ(Fired(), "refused");
  ExpectNear(Anchored("Apple"), {-200, 0}, 0.1f);
  d->_SetCanSuccess(true);
  DragAndDrop(Centre("Apple"), Centre("Basket"));
  // The record was not cleared in between, so this also shows that the refused drop raised no
  // success and the good one no second refusal.
  EXPECT_EQ(Fired(), "refused,reached");
}

TEST_F(Drag, WhileNotPlayingNothingFollowsButTheDropIsStillJudged) {
  Fixture("drag");
  GameController::gaming = false;
  Record(Get<DragToTarget>("Near")->onMoveToTarget, "reached");
  const Vec2 home = WorldOf("Near");
  // The finger travels well away from the picture, which must not come along. The event expected
  // below therefore cannot come from the picture having been carried to its target.
  DragAndDrop(Centre("Near"), Centre("Near") + Vec2{300, 200});
  ExpectNear(WorldOf("Near"), home);
  EXPECT_EQ(Fired(), "reached");
}

TEST_F(Drag, StopMoveEndsTheDragWithoutADrop) {
  Fixture("drag");
  auto* d = Get<DragToTarget>("Apple");
  Record(d->onMoveToTarget, "reached");
  Down(Centre("Apple"));
  MoveTo(Centre("Basket"));
  // The apple has reached the basket by now, a spot where letting go would count as a success.
  // That makes the empty record at the end meaningful.
  Frames(60);
  d->StopMove();
  EXPECT_FALSE(d->mouseDown);
  EXPECT_EQ(Find("Apple")->Parent(), Find("Game"));
  Up(Centre("Basket"));
  // A third of a second is longer than the tween home takes, so a return wrongly started by the
  // late release would show in the final position.
  Frames(20);
  EXPECT_EQ(Fired(), "");
  ExpectNear(WorldOf("Apple"), {2, 0});  // left where the drag was stopped
}

//-----------------------------------------------------------------------------
// Following the finger
//-----------------------------------------------------------------------------
TEST_F(Drag, CarrierKeepsTheGrabOffsetWithoutItThePivotFollows) {
  struct Case {
    const char* path;
    Vec2 want;  // world centre after grabbing 80 px right and above the middle, moving 300 px
  };
  // Both are grabbed 80 px off centre on each axis and moved 300 px right. The apple shifts by
  // just those 3 units, from (-2, 0) to (1, 0). Free instead ends with its centre under the
  // finger, so its shift is 3.8 units across and 0.8 up.
  for (const Case c : {Case{"Apple", {1.0f, 0}}, Case{"Free", {1.8f, -4.2f}}}) {
    SCOPED_TRACE(c.path);
    Fixture("drag");
    const Vec2 grab = Centre(c.path) + Vec2{80, 80};
    DragAndDrop(grab, grab + Vec2{300, 0});
    ExpectNear(WorldOf(c.path), c.want);
  }
}

TEST_F(Drag, FollowCoversAThirdOfTheWayEachFrameAtSixtyFrames) {
  Fixture("drag");
  const Vec2 start = WorldOf("Apple");
  // The press runs a frame too, but with the finger on the centre there is no gap to close, so the
  // first measured step starts from the full 3 units.
  Down(Centre("Apple"));
  std::vector<float> xs;
  for (int i = 0; i < 3; ++i) {
    // The finger is sent to the same point each time; the call is repeated because it runs one
    // frame. What is left shrinks by the factor 2/3: 3, 2, 4/3, 8/9, which gives the three
    // expected distances.
    MoveTo(Px({start.x + 3, 0}));
    xs.push_back(WorldOf("Apple").x - start.x);
  }
  EXPECT_NEAR(xs[0], 1.f, 1e-3);  // 1/60 s x 20: a third of 3 units
  EXPECT_NEAR(xs[1], 1.f + 2.f / 3, 1e-3);
  EXPECT_NEAR(xs[2], 3 - 8.f / 9, 1e-3);
}

// The limit applies to the point under the finger, not to the picture's centre, so the centre may
// end inside or outside the bounds depending on where it was grabbed. Grabbed 0.8 to the right and
// pulled to pixel 1079, world 5.39, the point stops at 5.1 and the centre at 4.3; unclamped, the
// centre gets to 4.59.
TEST_F(Drag, ClampStopsTheDragPointAtTheBoundsOffsetIncluded) {
  struct Case {
    bool clamp;
    Vec2 grabOffset, to;  // pixels
    Vec2 want;            // world centre of the apple
  };
  // Bounds at 1080 x 1920: x -5.3..5.1, y -8.6..9.3.
  const Case cases[] = {
      {true, {80, 0}, {1079, 960}, {5.1f - 0.8f, 0}},
      {false, {80, 0}, {1079, 960}, {5.39f - 0.8f, 0}},
      {true, {0, 50}, {340, 40}, {-2, -8.6f - 0.5f}},  // into the bottom strip
      {true, {0, 0}, {1, 1919}, {-5.3f, 9.3f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.to.x << "," << c.to.y << " clamp " << c.clamp);
    Fixture("drag");
    Get<DragToTarget>("Apple")->clamp = c.clamp;
    DragAndDrop(Centre("Apple") + c.grabOffset, c.to);
    ExpectNear(WorldOf("Apple"), c.want);
  }
}

TEST_F(Drag, ButtonClicksOnlyOnShortPressesWhileDragDisablesIt) {
  Fixture("drag");
  Get<DragToTarget>("Apple")->btnDisable = true;
  auto* button = Get<Button>("Apple");
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  const Vec2 p = Centre("Apple");
  // Holds for exactly `frames` frames: the press itself runs the first one, hence the one less
  // here.
  auto press = [&](int frames) {
    Down(p);
    Frames(frames - 1);
    Up(p);
  };
  press(2);  // a tap: well under 0.2 s
  EXPECT_EQ(clicks, 1);
  press(18);  // 0.3 s: a drag, not a click
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(button->IsInteractable());
  // The button has to stay off for a while after the release, so that the end of a drag is not
  // taken for a click. This wait and the next place its return between 0.4 and 0.55 s.
  Seconds(0.4f);
  EXPECT_FALSE(button->IsInteractable());
  Seconds(0.15f);
  EXPECT_TRUE(button->IsInteractable());
  press(2);
  EXPECT_EQ(clicks, 2);
}

TEST_F(Drag, MoverHasNoHomeAndStaysWhereDropped) {
  Fixture("drag");
  auto* m = Get<MoveToBehaviour>("Mover");
  Record(m->onMoveToTarget, "reached");
  Record(m->moveButCantSuccess, "refused");
  // The goal is at (2, 5), so this drop misses by 3 units. A miss raises neither event here; the
  // refusal is kept for a drop that is close enough while success is switched off.
  DragAndDrop(Centre("Mover"), Centre("Goal") + Vec2{0, 300});
  Seconds(0.3f);
  ExpectNear(WorldOf("Mover"), {2, 8});
  EXPECT_EQ(Fired(), "");
  // Five pixels are 0.05 units, near enough to count as reached.
  DragAndDrop(Centre("Mover"), Centre("Goal") + Vec2{5, 0});
  m->_SetCanSuccess(false);
  DragAndDrop(Centre("Mover"), Centre("Goal"));
  EXPECT_EQ(Fired(), "reached,refused");
  ExpectNear(WorldOf("Mover"), {2, 5});
}

//-----------------------------------------------------------------------------
// Merges
//-----------------------------------------------------------------------------
TEST_F(Drag, MergeChainsAndMisses) {
  struct Step {
    const char* piece;
    const char* onto;  // an object's centre, or "away"
  };
  struct Case {
    const char* what;
    bool isBack;
    std::vector<Step> steps;
    const char* shown;  // the active pieces afterwards, in scene order
    const char* at;     // a piece that must lie at the last drop point
  };
  const Case cases[] = {
      {"X on A shows AB there", false, {{"X", "A"}}, "B,AB", "AB"},
      {"X on B shows AB there", false, {{"X", "B"}}, "A,AB", "AB"},
      {"then AB on B shows the final result", false, {{"X", "A"}, {"AB", "B"}}, "Final", "Final"},
      {"a miss stays where it fell", false, {{"X", "away"}}, "X,A,B", "X"},
      {"a miss with isBack goes home", true, {{"X", "away"}}, "X,A,B", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Fixture("merge");
    Get<DragToMerge>("X")->isBack = c.isBack;
    Vec2 last;
    for (const auto& s : c.steps) {
      // The centre is read before the drag because a merge hides the piece dropped on, after which
      // it could no longer be asked for its place.
      last = std::string(s.onto) == "away" ? Vec2{540, 200} : Centre(s.onto);
      DragAndDrop(Centre(s.piece), last);
    }
    // Gives a piece with isBack the time to get home; one without it must still lie at the drop
    // point after the same wait.
    Seconds(0.3f);
    std::string shown;
    for (const char* n : {"X", "A", "B", "AB", "Final"})
      if (Find(n)) shown += (shown.empty() ? "" : ",") + std::string(n);
    EXPECT_EQ(shown, c.shown);
    if (*c.at) {
      ExpectNear(Centre(c.at), last, 0.5f);
    }
    if (c.isBack) {
      ExpectNear(Anchored("X"), {-300, 600}, 0.1f);
    }
  }
}

TEST_F(Drag, MergeOnTheResultShowsTheFinalOne) {
  Fixture("merge");
  // AB starts hidden, so it is reached through its parent instead of the scene-wide Find used for
  // visible pieces. Showing it by hand skips the first merge and leaves A and B in play.
  Find("Game")->Find("AB")->SetActive(true);
  DragAndDrop(Centre("X"), Centre("AB"));
  EXPECT_EQ(Find("X"), nullptr);
  EXPECT_EQ(Find("AB"), nullptr);
  ASSERT_NE(Find("Final"), nullptr);
  EXPECT_NE(Find("A"), nullptr);  // an ordinary piece does not take the others with it
}

//-----------------------------------------------------------------------------
// One axis, the clamp and the call counter
//-----------------------------------------------------------------------------
TEST_F(Drag, OneAxisDragsKeepTheirMargins) {
  struct Case {
    const char* path;
    bool clamp;
    Vec2 to;     // pixels
    float want;  // world x (Across) or y (Upright)
  };
  // Bounds -5..5 on both axes, lmtWidth 1: x -3.9..4.1, y -4..4.
  const Case cases[] = {
      {"Across", true, {0, 1260}, -3.9f},  {"Across", true, {1080, 1260}, 4.1f},
      {"Across", true, {600, 1260}, 0.6f}, {"Across", false, {0, 1260}, -5.4f},
      {"Upright", true, {540, 0}, -4.f},   {"Upright", true, {540, 1920}, 4.f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.path << " to " << c.to.x << "," << c.to.y);
    Fixture("axis");
    // The bounds are replaced by a round square to keep the sums short. They are set after the
    // load and before the drag that reads them.
    TestOutSide::min = {-5, -5};
    TestOutSide::max = {5, 5};
    const bool across = std::string(c.path) == "Across";
    if (across)
      Get<HorizontalDrag>(c.path)->clamp = c.clamp;
    else
      Get<VerticalDrag>(c.path)->clamp = c.clamp;
    const Vec2 before = WorldOf(c.path);
    Down(Centre(c.path));
    MoveTo(c.to);  // no smoothing: there at once
    const Vec2 now = WorldOf(c.path);
    EXPECT_NEAR(across ? now.x : now.y, c.want, 1e-4);
    // The other coordinate must equal the old one although the finger also moves along it, as in
    // the drag of Across to a fixed height of 1260.
    EXPECT_FLOAT_EQ(across ? now.y : now.x, across ? before.y : before.x);
  }
}

TEST_F(Drag, PosClampKeepsTheObjectInsideTheBounds) {
  Fixture("axis");
  TestOutSide::min = {-5, -5};
  TestOutSide::max = {5, 5};
  SceneObject* o = Find("Kept");
  // Each axis is limited on its own: 7 comes down to 5 and -6 up to -5, while the depth passes
  // through unchanged.
  o->SetWorldPosition({7, -6, 0.5f});
  Frames(1);
  EXPECT_EQ(o->WorldPosition(), (Vec3{5, -5, 0.5f}));
  o->SetWorldPosition({1, 2, 0});
  Frames(1);
  EXPECT_EQ(o->WorldPosition(), (Vec3{1, 2, 0}));
}

TEST_F(Drag, PosClampInsetsKeepTheCentreInsideTheScreenEdges) {
  Fixture("axis");
  TestOutSide::min = {-50, -50};  // drag bounds far past the screen: only the insets hold
  TestOutSide::max = {50, 50};
  auto* clamp = Get<PosClampBehaviour>("Kept");
  SceneObject* o = Find("Kept");
  // Half of the UI size at 100 units to a world unit, so 1920 high gives 9.6. The insets use the
  // same scale: 340 at the top puts the limit at 9.6 - 3.4 = 6.2.
  const Vec2 half = ZepKit::UISize() * 0.005f;  // the screen's half size in world units
  ASSERT_GT(half.y, 4.f);
  struct Case {
    const char* what;
    float top, bottom, left, right;
    Vec2 from, want;
  };
  // An inset of 0 means no limit on that edge, not a limit at the edge. When insets cross, the
  // bottom one wins: with 1000 on both, the top allows up to -0.4 and the bottom demands at least
  // 0.4, so 0.4 is taken.
  const Case cases[] = {
      {"below the top", 340, 0, 0, 0, {0, 40}, {0, half.y - 3.4f}},
      {"above the bottom", 0, 250, 0, 0, {0, -40}, {0, -half.y + 2.5f}},
      {"off the left", 0, 0, 120, 0, {-40, 0}, {-half.x + 1.2f, 0}},
      {"off the right", 0, 0, 0, 120, {40, 0}, {half.x - 1.2f, 0}},
      {"inside all four", 340, 250, 120, 120, {1, 2}, {1, 2}},
      {"an edge without an inset is the drag bounds'", 340, 0, 0, 0, {0, -40}, {0, -40}},
      {"insets that cross hold at the lower one", 1000, 1000, 0, 0, {0, 5}, {0, 0.4f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // One component serves all cases, so the four insets are written each time; otherwise a value
    // from the case before would still limit this one.
    clamp->top = c.top;
    clamp->bottom = c.bottom;
    clamp->left = c.left;
    clamp->right = c.right;
    o->SetWorldPosition({c.from.x, c.from.y, 0.5f});
    Frames(1);
    EXPECT_NEAR(o->WorldPosition().x, c.want.x, 1e-4);
    EXPECT_NEAR(o->WorldPosition().y, c.want.y, 1e-4);
    EXPECT_FLOAT_EQ(o->WorldPosition().z, 0.5f);
  }
  // Drag bounds tighter than an inset still win.
  TestOutSide::max = {5, 2};
  // The inset alone would stop the object at 6.2, but the drag bound of 2 is lower. The bottom
  // inset is still 1000 from the last case; its limit of 0.4 lies under 2 and does not interfere.
  clamp->top = 340;
  o->SetWorldPosition({0, 8, 0});
  Frames(1);
  EXPECT_FLOAT_EQ(o->WorldPosition().y, 2);
}

TEST_F(Drag, BackFrontFiresFromTheCallThatReachesZero) {
  Fixture("axis");
  auto* c = Get<DragBackFront>("Counter");
  int fires = 0;
  c->dragGetNum.AddListener([&] { ++fires; });
  std::vector<int> seen;
  for (int i = 0; i < 4; ++i) {
    c->_TimesMinus();
    seen.push_back(fires);
  }
  // The third call reaches zero and fires. The fourth, already past zero, fires again, so the
  // event is not a one-time signal and listeners must cope with repeats.
  EXPECT_EQ(seen, (std::vector<int>{0, 0, 1, 2}));
}

}  // namespace
}  // namespace brimble::testing
