// UI layout and coordinate conversions: anchors, pivots and parents against positions worked out
// by hand, the two-way sync with the transform, canvas scaling and screen / UI / world points.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/Canvas.h"
#include "engine/ui/UiCamera.h"
#include "engine/ui/UiRect.h"
#include "ui_test_scene.h"

namespace brimble::test {
namespace {

constexpr float kTol = 1e-3f;

#define EXPECT_VEC2(a, bx, by)           \
  do {                                   \
    const Vec2 v_ = (a);                 \
    EXPECT_NEAR(v_.x, (bx), kTol) << #a; \
    EXPECT_NEAR(v_.y, (by), kTol) << #a; \
  } while (0)

UiRect* RectOf(const std::string& path) {
  return Obj(path)->GetComponent<UiRect>();
}

struct AnchorCase {
  const char* rect;  // the child's rect attribute
  Vec2 localWorld;   // expected transform local position, world units
  Vec2 size;         // expected actual size, UI units
};

// Parent: 400 x 200 with its pivot in the middle, so its rect runs from (-200,-100) to (200,100).
TEST(UiLayout, AnchorsPivotsAndSizesPlaceTheChildAsWorkedOutByHand) {
  const AnchorCase cases[] = {
      {"pos=10,20 size=50,60", {0.1f, 0.2f}, {50, 60}},
      {"pos=5,-5 size=50,60 anchor=0,1 pivot=0,1", {-1.95f, 0.95f}, {50, 60}},
      {"pos=-10,10 size=50,60 anchor=1,0 pivot=1,0", {1.9f, -0.9f}, {50, 60}},
      {"pos=0,0 size=-20,-40 anchorMin=0,0 anchorMax=1,1", {0, 0}, {380, 160}},
      // Stretched across the top edge, pivot at the top: sits on the edge, full width.
      {"pos=0,-10 size=0,30 anchorMin=0,1 anchorMax=1,1 pivot=0.5,1", {0, 0.9f}, {400, 30}},
      // Stretched anchors with an off-centre pivot: the reference point is inside the span.
      {"pos=0,0 size=0,0 anchorMin=0.25,0 anchorMax=0.75,1 pivot=0,0", {-1.0f, -1.0f}, {200, 200}},
  };
  for (const AnchorCase& c : cases) {
    SCOPED_TRACE(c.rect);
    LoadUi(UiSceneXml(
        std::string("<Object name=\"P\" rect=\"size=400,200\"><Object name=\"C\" rect=\"") +
        c.rect + "\"/></Object>"));
    SceneObject* child = Obj("P/C");
    EXPECT_VEC2(child->LocalPosition().xy(), c.localWorld.x, c.localWorld.y);
    EXPECT_VEC2(child->GetComponent<UiRect>()->Size(), c.size.x, c.size.y);
  }
}

TEST(UiLayout, ParentPivotMovesTheAnchorFrameAndRectIsRelativeToThePivot) {
  LoadUi(
      UiSceneXml("<Object name=\"P\" rect=\"size=400,200 pivot=0,0\">"
                 "<Object name=\"C\" rect=\"size=100,50 pivot=0.25,1\"/></Object>"));
  // Parent rect runs (0,0)-(400,200): its centre anchor is (200,100).
  EXPECT_VEC2(Obj("P/C")->LocalPosition().xy(), 2.0f, 1.0f);
  const UiRectArea r = RectOf("P/C")->Rect();
  EXPECT_NEAR(r.x, -25, kTol);
  EXPECT_NEAR(r.y, -50, kTol);
  EXPECT_NEAR(r.width, 100, kTol);
  EXPECT_NEAR(r.height, 50, kTol);
}

TEST(UiLayout, AnchoredPositionAndTransformFollowEachOther) {
  LoadUi(
      UiSceneXml("<Object name=\"P\" rect=\"size=400,200\" pos=\"1,0\"><Object name=\"C\" "
                 "rect=\"anchor=0,1 pivot=0,1\"/></Object>"
                 "<Object name=\"Other\" rect=\"pos=0,300\"/>"));
  UiRect* c = RectOf("P/C");
  SceneObject* co = c->Object();
  c->SetAnchoredPosition({50, -20});
  EXPECT_VEC2(co->LocalPosition().xy(), -1.5f, 0.8f);

  // Code that sets the world position (a drag) shows in the anchored position.
  co->SetWorldPosition({2.0f, 1.0f, 0});
  EXPECT_VEC2(c->AnchoredPosition(), 300, 0);

  // As does moving the local position (a tween) and writing the field directly.
  co->SetLocalPosition({0, 0, 0});
  EXPECT_VEC2(c->AnchoredPosition(), 200, -100);
  c->SetAnchoredPosition({10, -10});
  EXPECT_VEC2(c->WorldPosition().xy(), 1 - 1.9f, 0.9f);

  // Re-parenting with the world position kept: the anchored position is measured anew.
  const Vec3 world = co->WorldPosition();
  co->SetParent(Obj("Other"), true);
  EXPECT_VEC2(co->WorldPosition().xy(), world.x, world.y);
  EXPECT_VEC2(c->AnchoredPosition(), world.x * 100, world.y * 100 - 300);
}

TEST(UiLayout, ResizingTheParentKeepsEdgeAnchoredChildrenOnTheirEdges) {
  LoadUi(
      UiSceneXml("<Object name=\"P\" rect=\"size=400,200\">"
                 "<Object name=\"TopRight\" rect=\"pos=-10,-10 size=20,20 anchor=1,1 pivot=1,1\"/>"
                 "<Object name=\"Fill\" rect=\"anchorMin=0,0 anchorMax=1,1\"/></Object>"));
  RectOf("P")->SetSizeDelta({600, 400});
  Step();
  EXPECT_VEC2(Obj("P/TopRight")->LocalPosition().xy(), 2.9f, 1.9f);
  EXPECT_VEC2(RectOf("P/TopRight")->AnchoredPosition(), -10, -10);
  EXPECT_VEC2(RectOf("P/Fill")->Size(), 600, 400);
}

struct ScreenCase {
  int w, h;
  float scale;  // pixels per UI unit
  Vec2 canvas;  // canvas size, UI units
};

TEST(UiLayout, CanvasKeepsTheWholeReferenceVisibleAtAnyScreenSize) {
  const ScreenCase cases[] = {
      {1080, 1920, 1.f, {1080, 1920}},          {540, 960, 0.5f, {1080, 1920}},
      {1080, 2400, 1.f, {1080, 2400}},         // a tall phone: more room above and below
      {1536, 2048, 1.0666667f, {1440, 1920}},  // a tablet: more room at the sides
      {1920, 1080, 0.5625f, {3413.333f, 1920}},
  };
  for (const ScreenCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    LoadUi(UiSceneXml("<Object name=\"Full\" rect=\"anchorMin=0,0 anchorMax=1,1\"/>"), c.w, c.h);
    Step();
    EXPECT_NEAR(Canvas::ScaleFactor(), c.scale, 1e-4f);
    EXPECT_NEAR(RectOf("[UI]")->SizeDelta().x, c.canvas.x, 0.01f);
    EXPECT_NEAR(RectOf("[UI]")->SizeDelta().y, c.canvas.y, 0.01f);
    // A full-screen element covers exactly the screen.
    const UiRectArea s = EventSystem::ScreenRectOf(*Obj("[UI]/Full"));
    EXPECT_NEAR(s.x, 0, 0.05f);
    EXPECT_NEAR(s.y, 0, 0.05f);
    EXPECT_NEAR(s.width, c.w, 0.05f);
    EXPECT_NEAR(s.height, c.h, 0.05f);
    // The UI camera sees the canvas: 1 world unit is 100 UI units.
    const UiCamera* cam = UiCamera::Main();
    ASSERT_NE(cam, nullptr);
    EXPECT_NEAR(cam->ViewSize().x, c.canvas.x / 100, 1e-3f);
    EXPECT_NEAR(cam->OrthographicSize(), c.canvas.y / 200, 1e-3f);
  }
}

struct PointCase {
  int w, h;
  Vec2 screen;
  Vec2 world;
};

TEST(UiLayout, ScreenAndWorldPointsConvertBothWays) {
  const PointCase cases[] = {
      {1080, 1920, {540, 960}, {0, 0}},
      {1080, 1920, {0, 0}, {-5.4f, -9.6f}},
      {1080, 1920, {1080, 1920}, {5.4f, 9.6f}},
      {540, 960, {0, 960}, {-5.4f, 9.6f}},
      {540, 960, {405, 240}, {2.7f, -4.8f}},
      {1920, 1080, {960, 540}, {0, 0}},
      {1920, 1080, {1920, 1080}, {17.0666667f, 9.6f}},
  };
  for (const PointCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    LoadUi(UiSceneXml(""), c.w, c.h);
    const UiCamera* cam = UiCamera::Main();
    ASSERT_NE(cam, nullptr);
    EXPECT_VEC2(cam->ScreenToWorld(Vec3(c.screen)).xy(), c.world.x, c.world.y);
    EXPECT_VEC2(cam->WorldToScreen(Vec3(c.world)).xy(), c.screen.x, c.screen.y);
    EXPECT_VEC2(UiSpace::ScreenToCanvas(c.screen), c.world.x * 100, c.world.y * 100);
    EXPECT_VEC2(UiSpace::CanvasToScreen(c.world * 100), c.screen.x, c.screen.y);
  }
}

// The game's screen-to-UI helper works from the UI root's size delta and the screen in pixels:
// x = (sx - W/2) / W * size.x. The canvas must make that agree with the camera at any size.
TEST(UiLayout, RootSizeDeltaMakesTheScreenFractionFormulaMatchTheCamera) {
  const int sizes[][2] = {{1080, 1920}, {720, 1280}, {1000, 1600}, {600, 1300}};
  for (const auto& s : sizes) {
    SCOPED_TRACE(std::to_string(s[0]) + "x" + std::to_string(s[1]));
    LoadUi(UiSceneXml(""), s[0], s[1]);
    const Vec2 uiSize = RectOf("[UI]")->SizeDelta();
    for (Vec2 p : {Vec2{10, float(s[1] - 30)}, Vec2{float(s[0] - 30), 100}, Vec2{0, 0}}) {
      const float x = (p.x - float(s[0] / 2)) / float(s[0]) * uiSize.x;
      const float y = (p.y - float(s[1] / 2)) / float(s[1]) * uiSize.y;
      const Vec2 viaCamera = UiSpace::ScreenToCanvas(p);
      // The formula halves the screen with whole pixels: at most half a pixel apart.
      const float halfPixel = 0.5f / Canvas::ScaleFactor() + kTol;
      EXPECT_NEAR(x, viaCamera.x, halfPixel);
      EXPECT_NEAR(y, viaCamera.y, halfPixel);
    }
  }
}

// The drag bounds: two markers in a full-screen panel placed from screen points land on the
// world positions the camera gives for those points.
TEST(UiLayout, ScreenBoundsMarkersLandOnTheCameraWorldPoints) {
  struct Case {
    int w, h;
    Vec2 lefttopWorld, rightbottomWorld;
  };
  const Case cases[] = {{1080, 1920, {-5.3f, 9.3f}, {5.1f, -8.6f}},
                        {540, 960, {-5.2f, 9.0f}, {4.8f, -7.6f}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    LoadUi(
        UiSceneXml("<Object name=\"Bounds\" rect=\"anchorMin=0,0 anchorMax=1,1\">"
                   "<Object name=\"LeftTop\" rect=\"size=10,10\"><Image/></Object>"
                   "<Object name=\"RightBottom\" rect=\"size=10,10\"><Image/></Object></Object>"),
        c.w, c.h);
    const Vec2 lt{10, float(c.h - 30)}, rb{float(c.w - 30), 100};
    RectOf("[UI]/Bounds/LeftTop")->SetAnchoredPosition(UiSpace::ScreenToCanvas(lt));
    RectOf("[UI]/Bounds/RightBottom")->SetAnchoredPosition(UiSpace::ScreenToCanvas(rb));
    EXPECT_VEC2(Obj("[UI]/Bounds/LeftTop")->WorldPosition().xy(), c.lefttopWorld.x,
                c.lefttopWorld.y);
    EXPECT_VEC2(Obj("[UI]/Bounds/RightBottom")->WorldPosition().xy(), c.rightbottomWorld.x,
                c.rightbottomWorld.y);
    EXPECT_VEC2(UiCamera::Main()->ScreenToWorld(Vec3(lt)).xy(), c.lefttopWorld.x, c.lefttopWorld.y);
  }
}

TEST(UiLayout, ScaleAndRotationComeFromTheTransformAndShapeTheScreenRect) {
  LoadUi(
      UiSceneXml("<Object name=\"A\" rect=\"pos=100,0 size=200,100\" scale=\"2\"/>"
                 "<Object name=\"B\" rect=\"size=200,100\" rot=\"90\"/>"));
  Step();
  UiRectArea a = EventSystem::ScreenRectOf(*Obj("[UI]/A"));
  EXPECT_NEAR(a.x, 540 + 100 - 200, 0.01f);
  EXPECT_NEAR(a.width, 400, 0.01f);
  EXPECT_NEAR(a.height, 200, 0.01f);
  UiRectArea b = EventSystem::ScreenRectOf(*Obj("[UI]/B"));
  EXPECT_NEAR(b.width, 100, 0.01f);
  EXPECT_NEAR(b.height, 200, 0.01f);
  EXPECT_NEAR(RectOf("[UI]/B")->LocalRotation(), 90, kTol);
}

TEST(UiLayout, RectItemsInSceneFilesAreCheckedWithFileAndLine) {
  SceneFile::Roots roots;
  std::string error;
  EXPECT_FALSE(
      SceneFile::Parse("<Scene>\n<Object rect=\"pos=1,x\"/></Scene>", "bad_rect", roots, error));
  EXPECT_NE(error.find("bad_rect:2"), std::string::npos) << error;
  EXPECT_NE(error.find("pos"), std::string::npos) << error;
  EXPECT_FALSE(
      SceneFile::Parse("<Scene><Object rect=\"anchor=1\"/></Scene>", "bad_anchor", roots, error));
  EXPECT_NE(error.find("anchor"), std::string::npos) << error;
}

// The object keeps one placement: whatever moves the anchor reference (a parent's new size, a new
// parent, a copy laid under another parent), the world position read straight from the object
// is already where the kept anchored position puts it, with no layout pass in between.
TEST(UiLayout, WorldLocalAndAnchoredPositionsAreCurrentWheneverRead) {
  LoadUi(
      UiSceneXml("<Object name=\"P\" rect=\"size=400,200\">"
                 "<Object name=\"C\" rect=\"pos=5,-5 size=50,60 anchor=0,1 pivot=0,1\"/></Object>"
                 "<Object name=\"Q\" rect=\"pos=300,0 size=200,100\"/>"));
  SceneObject* c = Obj("P/C");
  UiRect* rect = c->GetComponent<UiRect>();
  // Read before any frame or layout pass.
  EXPECT_VEC2(c->WorldPosition().xy(), -1.95f, 0.95f);

  RectOf("P")->SetSizeDelta({600, 200});
  EXPECT_VEC2(c->WorldPosition().xy(), -2.95f, 0.95f);  // moved with its anchors at once
  EXPECT_VEC2(rect->AnchoredPosition(), 5, -5);

  // A copy laid under another parent keeps the anchored position the original has.
  SceneObject* copy = Scene::Get().Instantiate(*c, Obj("Q"));
  EXPECT_VEC2(copy->GetComponent<UiRect>()->AnchoredPosition(), 5, -5);
  EXPECT_VEC2(copy->WorldPosition().xy(), 3 - 0.95f, 0.45f);

  // So does the original moved under Q, without keeping its world position.
  c->SetParent(Obj("Q"), false);
  EXPECT_VEC2(c->WorldPosition().xy(), 3 - 0.95f, 0.45f);
  EXPECT_VEC2(rect->AnchoredPosition(), 5, -5);

  // Code that moves the transform is where the object is, in every unit.
  c->SetLocalPosition({0, 0, 0});
  EXPECT_VEC2(rect->AnchoredPosition(), 100, -50);
  EXPECT_VEC2(rect->WorldPosition().xy(), 3, 0);
}

}  // namespace
}  // namespace brimble::test
