// Pointer routing: press to the nearest handler under the topmost raycast target, release to the
// pressed object wherever the finger is, clicks only on the same object, pass-through of
// non-raycast elements, canvas order, clipping, fingers, drags and buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "ui_test_scene.h"

namespace brimble::test {
namespace {

std::vector<std::string>& Events() {
  static std::vector<std::string> e;
  return e;
}

// Records every press, release and click it gets as "object:event".
class PointerLog : public Extends<PointerLog, Component>,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerClickHandler {
 public:
  void Note(const char* what) { Events().push_back(Object()->Name() + ":" + what); }
  void OnPointerDown(const PointerEventData&) override { Note("down"); }
  void OnPointerUp(const PointerEventData&) override { Note("up"); }
  void OnPointerClick(const PointerEventData&) override { Note("click"); }
};
// The same, and the drags.
class DragLog : public Extends<DragLog, PointerLog>,
                public IBeginDragHandler,
                public IDragHandler,
                public IEndDragHandler {
 public:
  void OnBeginDrag(const PointerEventData&) override { Note("begindrag"); }
  void OnDrag(const PointerEventData&) override { Note("drag"); }
  void OnEndDrag(const PointerEventData&) override { Note("enddrag"); }
};
const TypeRegistration<PointerLog> reg("TestPointerLog", [](auto&) {});
const TypeRegistration<DragLog> dragReg("TestDragLog", [](auto&) {});

using Strings = std::vector<std::string>;

class UiPointer : public ::testing::Test {
 protected:
  void SetUp() override { Events().clear(); }
  void TearDown() override { Scene::Get().Clear(); }
};

// Screen is 1080 x 1920 and the canvas centre is (540, 960): UI point (x, y) is pixel (540+x,
// 960+y).
const char* kOverlap =
    "<Object name=\"A\" rect=\"pos=-100,0 size=300,300\"><Image/><TestPointerLog/></Object>"
    "<Object name=\"B\" rect=\"pos=100,0 size=300,300\"><Image/><TestPointerLog/></Object>"
    "<Object name=\"Far\" rect=\"pos=0,-600 size=200,200\"><Image/><TestPointerLog/></Object>";

TEST_F(UiPointer, PressAndReleaseOnOneObjectClicksTheTopmostOnly) {
  LoadUi(UiSceneXml(kOverlap));
  Tap({540, 960});  // inside both A and B; B is drawn later, so on top
  EXPECT_EQ(Events(), (Strings{"B:down", "B:up", "B:click"}));
  Events().clear();
  Tap({540 - 200, 960});  // A alone
  EXPECT_EQ(Events(), (Strings{"A:down", "A:up", "A:click"}));
}

TEST_F(UiPointer, ReleaseGoesToThePressedObjectAndElsewhereIsNoClick) {
  LoadUi(UiSceneXml(kOverlap));
  Press({540 + 200, 960});
  MoveTo({540, 360});
  Lift({540, 360});  // over Far now
  EXPECT_EQ(Events(), (Strings{"B:down", "B:up"}));
  Events().clear();
  Press({540 + 200, 960});
  Lift({10, 10});  // over nothing at all
  EXPECT_EQ(Events(), (Strings{"B:down", "B:up"}));
}

TEST_F(UiPointer, ElementsWithoutRaycastTargetAndInactiveOnesArePassedThrough) {
  LoadUi(UiSceneXml(std::string(kOverlap) +
                    "<Object name=\"Glass\" rect=\"size=1080,1920\"><Image "
                    "raycastTarget=\"false\"/><TestPointerLog/></Object>"
                    "<Object name=\"Gone\" active=\"false\" "
                    "rect=\"size=1080,1920\"><Image/><TestPointerLog/></Object>"));
  Tap({540 + 200, 960});
  EXPECT_EQ(Events(), (Strings{"B:down", "B:up", "B:click"}));
  EXPECT_EQ(EventSystem::RaycastTop({540 + 200, 960}), Obj("[UI]/B"));
  EXPECT_EQ(EventSystem::RaycastTop({5, 5}), nullptr);
}

TEST_F(UiPointer, PressGoesToTheNearestHandlerUpTheParentChain) {
  LoadUi(
      UiSceneXml("<Object name=\"Card\" rect=\"size=400,400\"><TestPointerLog/>"
                 "<Object name=\"Inner\"><Object name=\"Picture\" "
                 "rect=\"size=100,100\"><Image/></Object></Object>"
                 "</Object>"));
  Tap({540, 960});
  EXPECT_EQ(Events(), (Strings{"Card:down", "Card:up", "Card:click"}));
}

TEST_F(UiPointer, HigherSortingCanvasWinsWhateverItsPlaceInTheTree) {
  // The overlay canvas comes first in the file but sorts above the main one.
  LoadUi(
      "<Scene><Object name=\"[Scenes]\"><Object name=\"UI_Camera\"><UiCamera/></Object></Object>"
      "<Object name=\"Overlay\"><Canvas sortingOrder=\"100\"/>"
      "<Object name=\"Shade\" rect=\"anchorMin=0,0 anchorMax=1,1\"><Image "
      "color=\"0,0,0,0.5\"/><TestPointerLog/></Object></Object>"
      "<Object name=\"[UI]\"><Canvas/>" +
      std::string(kOverlap) + "</Object></Scene>");
  Tap({540 + 200, 960});
  EXPECT_EQ(Events(), (Strings{"Shade:down", "Shade:up", "Shade:click"}));
  Obj("Overlay")->SetActive(false);
  Events().clear();
  Tap({540 + 200, 960});
  EXPECT_EQ(Events(), (Strings{"B:down", "B:up", "B:click"}));
}

TEST_F(UiPointer, ClippedPartsOfAViewportTakeNoHits) {
  LoadUi(UiSceneXml(
      "<Object name=\"Behind\" rect=\"size=1080,1920\"><Image/><TestPointerLog/></Object>"
      "<Object name=\"View\" rect=\"size=400,400\"><RectMask/>"
      "<Object name=\"Item\" rect=\"pos=0,300 "
      "size=300,300\"><Image/><TestPointerLog/></Object></Object>"));
  Tap({540, 960 + 180});  // inside the view and the item
  Tap({540, 960 + 350});  // on the item's part outside the view: what lies behind gets it
  EXPECT_EQ(Events(), (Strings{"Item:down", "Item:up", "Item:click", "Behind:down", "Behind:up",
                               "Behind:click"}));
}

TEST_F(UiPointer, EachFingerHasItsOwnPressAndRelease) {
  Input::multiTouchEnabled = true;
  LoadUi(UiSceneXml(kOverlap));
  Input::multiTouchEnabled = true;
  Press({540 - 200, 960}, 0);
  Press({540, 360}, 1);  // a second finger on Far while the first holds A
  Lift({540 - 200, 960}, 0);
  Lift({540, 360}, 1);
  EXPECT_EQ(Events(), (Strings{"A:down", "Far:down", "A:up", "A:click", "Far:up", "Far:click"}));
  Input::multiTouchEnabled = false;
}

TEST_F(UiPointer, DragsBeginPastTheThresholdAndEndWithTheRelease) {
  LoadUi(UiSceneXml(
      "<Object name=\"B\" rect=\"pos=100,0 size=300,300\"><Image/><TestDragLog/></Object>"));
  Press({540 + 200, 960});
  MoveTo({540 + 205, 960});  // 5 px: still a tap
  EXPECT_EQ(Events(), (Strings{"B:down"}));
  MoveTo({540 + 230, 960});
  MoveTo({540 + 260, 960});
  Lift({540 + 260, 960});
  // The drag handler is the pressed object itself, so its press and click survive the drag.
  EXPECT_EQ(Events(), (Strings{"B:down", "B:begindrag", "B:drag", "B:drag", "B:up", "B:enddrag"}));
}

TEST_F(UiPointer, ButtonClicksOnlyWhileInteractable) {
  LoadUi(UiSceneXml("<Object name=\"Go\" rect=\"size=300,120\"><Image/><Button/></Object>"));
  Button* b = Obj("[UI]/Go")->GetComponent<Button>();
  int clicks = 0;
  b->onClick.AddListener([&] { ++clicks; });
  Tap({540, 960});
  EXPECT_EQ(clicks, 1);
  b->SetInteractable(false);
  Tap({540, 960});
  EXPECT_EQ(clicks, 1);
  // A press that the button takes while interactable, disabled before the release: no click.
  b->SetInteractable(true);
  Press({540, 960});
  EXPECT_TRUE(b->IsPressed());
  b->SetInteractable(false);
  Lift({540, 960});
  EXPECT_EQ(clicks, 1);
  // The greyed look and the pressed look tint its image when drawn.
  const Graphic* g = Obj("[UI]/Go")->GetComponent<Graphic>();
  EXPECT_LT(g->DrawColor().a, 1.f);
  b->SetInteractable(true);
  EXPECT_EQ(g->DrawColor(), (Color{1, 1, 1, 1}));
  Press({540, 960});
  EXPECT_LT(g->DrawColor().r, 1.f);
  Lift({540, 960});
  EXPECT_EQ(clicks, 2);
}

TEST_F(UiPointer, ButtonsRunTheirSceneBindingsThenCodeListeners) {
  LoadUi(UiSceneXml(
      "<Object name=\"Go\" rect=\"size=300,120\"><Image/><Button>"
      "<onClick><Call object=\"../Flag\" method=\"Object.SetActive\" arg=\"false\"/></onClick>"
      "</Button></Object><Object name=\"Flag\"/>"));
  bool flagWhenListenerRan = true;
  Obj("[UI]/Go")->GetComponent<Button>()->onClick.AddListener(
      [&] { flagWhenListenerRan = Scene::Get().Find("[UI]/Flag") != nullptr; });
  Tap({540, 960});
  EXPECT_FALSE(flagWhenListenerRan);
}

TEST_F(UiPointer, DraggingAListUnderAButtonCancelsTheButtonsClick) {
  LoadUi(UiSceneXml(
      "<Object name=\"List\" rect=\"size=600,600\"><Image/><ScrollRect content=\"Content\"/>"
      "<Object name=\"Content\" rect=\"size=600,1800 anchor=0.5,1 pivot=0.5,1\">"
      "<Object name=\"Item\" rect=\"pos=0,-100 size=500,150 "
      "anchor=0.5,1\"><Image/><Button/></Object>"
      "</Object></Object>"));
  Button* item = Obj("[UI]/List/Content/Item")->GetComponent<Button>();
  int clicks = 0;
  item->onClick.AddListener([&] { ++clicks; });
  const Vec2 itemCentre{540, 960 + 300 - 100};
  Tap(itemCentre);
  EXPECT_EQ(clicks, 1);
  Press(itemCentre);
  MoveTo(itemCentre + Vec2{0, 40});
  MoveTo(itemCentre + Vec2{0, 80});
  Lift(itemCentre + Vec2{0, 80});
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(item->IsPressed());
}

TEST_F(UiPointer, ScreenRectOfGivesTheDrawnBoxInPixels) {
  LoadUi(UiSceneXml(
             "<Object name=\"Box\" rect=\"pos=100,-200 size=300,100 pivot=0,0\"><Image/></Object>"),
         540, 960);
  const UiRectArea r = EventSystem::ScreenRectOf(*Obj("[UI]/Box"));
  EXPECT_NEAR(r.x, 270 + 50, 0.01f);
  EXPECT_NEAR(r.y, 480 - 100, 0.01f);
  EXPECT_NEAR(r.width, 150, 0.01f);
  EXPECT_NEAR(r.height, 50, 0.01f);
  EXPECT_EQ(EventSystem::RaycastTop(r.Center()), Obj("[UI]/Box"));
}

}  // namespace
}  // namespace brimble::test
