// Widgets driven by real input: the vertical list (drag, wheel, clamping, gliding) and the number
// box (focus by click, typing, backspace, end of edit).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "ui_test_scene.h"

namespace brimble::test {
namespace {

class UiWidgets : public ::testing::Test {
 protected:
  void TearDown() override {
    Scene::Get().Clear();
    Input::Reset();
  }
};

// A 600-unit view over a 1800-unit list; the view's top edge is at pixel 960 + 300.
const char* kList =
    "<Object name=\"List\" rect=\"size=600,600\"><Image/><ScrollRect content=\"Content\" "
    "inertia=\"false\"/>"
    "<Object name=\"Content\" rect=\"size=600,1800 anchor=0.5,1 "
    "pivot=0.5,1\"><Image/></Object></Object>";

float ContentY() {
  return Obj("[UI]/List/Content")->GetComponent<UiRect>()->AnchoredPosition().y;
}

TEST_F(UiWidgets, ListFollowsTheFingerAndStopsAtBothEnds) {
  LoadUi(UiSceneXml(kList));
  ScrollRect* list = Obj("[UI]/List")->GetComponent<ScrollRect>();
  EXPECT_FLOAT_EQ(list->VerticalNormalizedPosition(), 1.f);
  Press({540, 1000});
  MoveTo({540, 1005});  // under the drag threshold: nothing moves yet
  EXPECT_NEAR(ContentY(), 0, 0.5f);
  MoveTo({540, 1020});  // the drag begins, and the list keeps under the finger from the press on
  MoveTo({540, 1120});
  EXPECT_NEAR(ContentY(), 120, 0.5f);  // 1 pixel per unit at this screen size
  Lift({540, 1120});
  Press({540, 700});
  MoveTo({540, 720});
  MoveTo({540, 1900});  // 1200 pixels more: past the end, 1200 is as far as it goes
  EXPECT_NEAR(ContentY(), 1200, 0.5f);
  EXPECT_NEAR(list->VerticalNormalizedPosition(), 0.f, 1e-3f);
  Lift({540, 1900});
  Press({540, 1200});
  MoveTo({540, 1180});
  MoveTo({540, 0});  // back down past the top: the list's top stays on the view's top
  Lift({540, 0});
  EXPECT_NEAR(ContentY(), 0, 0.5f);
  EXPECT_FLOAT_EQ(list->VerticalNormalizedPosition(), 1.f);
}

TEST_F(UiWidgets, WheelScrollsTheListUnderThePointerOnly) {
  LoadUi(UiSceneXml(kList));
  Input::FeedWheel({540, 960}, -2);  // two steps toward the player: further down the list
  Step();
  EXPECT_NEAR(ContentY(), 160, 0.5f);
  Input::FeedWheel({540, 960}, 1);
  Step();
  EXPECT_NEAR(ContentY(), 80, 0.5f);
  Input::FeedWheel({50, 50}, -5);  // outside the list
  Step();
  EXPECT_NEAR(ContentY(), 80, 0.5f);
  Input::FeedWheel({540, 960}, 50);
  Step();
  EXPECT_NEAR(ContentY(), 0, 0.5f);
}

TEST_F(UiWidgets, AFlickGlidesAndSlowsDownWithinTheList) {
  LoadUi(UiSceneXml(
      "<Object name=\"List\" rect=\"size=600,600\"><Image/><ScrollRect content=\"Content\"/>"
      "<Object name=\"Content\" rect=\"size=600,1800 anchor=0.5,1 "
      "pivot=0.5,1\"><Image/></Object></Object>"));
  Press({540, 900});
  MoveTo({540, 920});
  MoveTo({540, 960});
  MoveTo({540, 1000});
  Lift({540, 1000});
  const float released = ContentY();
  Step();
  Step();
  const float later = ContentY();
  EXPECT_GT(later, released);  // still moving up after the finger left
  for (int i = 0; i < 600; ++i) Step();
  const float settled = ContentY();
  Step();
  EXPECT_NEAR(ContentY(), settled, 1e-3f);
  EXPECT_LE(settled, 1200.5f);
}

TEST_F(UiWidgets, ContentShorterThanTheViewStaysAtTheTop) {
  LoadUi(UiSceneXml(
      "<Object name=\"List\" rect=\"size=600,600\"><Image/><ScrollRect content=\"Content\"/>"
      "<Object name=\"Content\" rect=\"size=600,300 anchor=0.5,1 "
      "pivot=0.5,1\"><Image/></Object></Object>"));
  Input::FeedWheel({540, 960}, -3);
  Step();
  EXPECT_NEAR(ContentY(), 0, 0.5f);
}

const char* kNumberBox =
    "<Object name=\"Box\" rect=\"size=400,120\"><Image/>"
    "<InputField textComponent=\"Label\" placeholder=\"Hint\"/>"
    "<Object name=\"Label\" rect=\"size=400,120\"><Text/></Object>"
    "<Object name=\"Hint\" rect=\"size=400,120\"><Text text=\"?\"/></Object></Object>"
    "<Object name=\"Elsewhere\" rect=\"pos=0,-500 size=400,120\"><Image/></Object>";

void Type(const std::string& text) {
  Input::FeedText(text);
  Step();
}
void Key1(Key k) {
  Input::FeedKey(k, true);
  Step();
  Input::FeedKey(k, false);
  Step();
}

TEST_F(UiWidgets, NumberBoxTakesDigitsOnceClickedAndEndsOnReturn) {
  LoadUi(UiSceneXml(kNumberBox));
  InputField* box = Obj("[UI]/Box")->GetComponent<InputField>();
  std::vector<std::string> changes, ends, submits;
  box->onValueChanged.AddListener([&](const std::string& s) { changes.push_back(s); });
  box->onEndEdit.AddListener([&](const std::string& s) { ends.push_back(s); });
  box->onSubmit.AddListener([&](const std::string& s) { submits.push_back(s); });
  Type("12");
  EXPECT_EQ(box->text, "");  // not focused yet: typing goes nowhere
  EXPECT_TRUE(Obj("[UI]/Box/Hint") != nullptr);
  Tap({540, 960});
  EXPECT_TRUE(box->IsFocused());
  EXPECT_EQ(Scene::Get().Find("[UI]/Box/Hint"), nullptr);  // the hint hides while editing
  Type("4a2-");
  EXPECT_EQ(box->text, "42");
  Key1(Key::Backspace);
  EXPECT_EQ(box->text, "4");
  Type("7");
  Key1(Key::Return);
  EXPECT_FALSE(box->IsFocused());
  EXPECT_EQ(box->text, "47");
  EXPECT_EQ(Obj("[UI]/Box/Label")->GetComponent<Text>()->text, "47");
  EXPECT_EQ(changes,
            (std::vector<std::string>{"42", "4", "47"}));  // one change per frame of typing
  EXPECT_EQ(ends, (std::vector<std::string>{"47"}));
  EXPECT_EQ(submits, (std::vector<std::string>{"47"}));
}

TEST_F(UiWidgets, NumberBoxEndsTheEditWhenThePlayerPressesElsewhere) {
  LoadUi(UiSceneXml(kNumberBox));
  InputField* box = Obj("[UI]/Box")->GetComponent<InputField>();
  std::vector<std::string> ends;
  int submits = 0;
  box->onEndEdit.AddListener([&](const std::string& s) { ends.push_back(s); });
  box->onSubmit.AddListener([&](const std::string&) { ++submits; });
  Tap({540, 960});
  Type("3");
  Tap({540, 460});
  EXPECT_FALSE(box->IsFocused());
  EXPECT_EQ(ends, (std::vector<std::string>{"3"}));
  Type("9");
  EXPECT_EQ(box->text, "3");
  // Backspace on an empty box, a limit of two characters.
  box->characterLimit = 2;
  box->SetText("");
  Tap({540, 960});
  Key1(Key::Backspace);
  Type("123");
  EXPECT_EQ(box->text, "12");
  // Taking the box away ends the edit too.
  SceneObject* boxObject = Obj("[UI]/Box");
  boxObject->SetActive(false);
  EXPECT_EQ(ends, (std::vector<std::string>{"3", "12"}));
  // Escape ends it as well; none of these ways is a submit.
  boxObject->SetActive(true);
  Tap({540, 960});
  Key1(Key::Escape);
  EXPECT_FALSE(box->IsFocused());
  EXPECT_EQ(ends.size(), 3u);
  EXPECT_EQ(submits, 0);
}

}  // namespace
}  // namespace brimble::test
