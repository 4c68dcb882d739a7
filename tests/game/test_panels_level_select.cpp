// The shipped level selection with many more levels than fit on one screen: the list drags and
// scrolls with the wheel, hides what lies outside it, and opens on the furthest open level.
#include <unistd.h>

#include <algorithm>
#include <memory>

#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollRect.h"
#include "game/level/LevelBehaviour.h"
#include "game/level/LevelController.h"
#include "tests/game/test_framework_fixture.h"

namespace brimble::testing {
namespace {

constexpr int kLevels = 30;  // the list has at least this many levels, shipped ones first

class LevelList : public GameWorld {
 protected:
  void SetUp() override {
    GameWorld::SetUp();
    Load("scenes/Main");
    ASSERT_TRUE(GameEntryBase::StartError().empty()) << GameEntryBase::StartError();
    Frames(2);
    CollectTodaysKeys();
    // Before the selection is first built: as many levels as a grown game has, each with its
    // own record, made from copies of the shipped templates.
    LevelController* lc = GoManager::GetController<LevelController>();
    // The shipped levels' numbers have gaps, so the copies are numbered on from the highest
    // of them, and the tests name a level by its button's position through NumberAt.
    const auto shipped = lc->levelBehaviourList;
    int number = 0;
    for (const auto& t : shipped) {
      numbers_.push_back(t->number);
      number = std::max(number, t->number);
    }
    for (int i = static_cast<int>(shipped.size()); i < kLevels; ++i) {
      templates_.push_back(
          Scene::CloneDetached(*shipped[static_cast<size_t>(i) % shipped.size()]->Object()));
      auto* lb = templates_.back()->GetComponent<LevelBehaviour>();
      lb->id = i;
      lb->number = ++number;
      numbers_.push_back(number);
      lc->levelBehaviourList.emplace_back(lb);
      lc->levelDataList.push_back(LevelClass::Fresh(i, number));
    }
  }
  // The number of the level whose button is at `position` (1-based) in the list.
  int NumberAt(int position) const { return numbers_.at(static_cast<size_t>(position - 1)); }
  // The position of the last button: more than kLevels once more levels than that ship.
  int Last() const { return static_cast<int>(numbers_.size()); }
  void TearDown() override {
    GameWorld::TearDown();
    templates_.clear();
  }

  static UiRectArea View() {
    return EventSystem::ScreenRectOf(*Find("LevelSelectPanel/LevelScroll"));
  }
  static UiRectArea ButtonRect(int n) {
    SceneObject* b = Find("LevelScroll/ScrollContent/Level" + std::to_string(n));
    EXPECT_NE(b, nullptr) << "no button for level " << n;
    return b ? EventSystem::ScreenRectOf(*b) : UiRectArea{};
  }
  static bool InView(int n) {
    const UiRectArea b = ButtonRect(n), v = View();
    return b.y >= v.y - 0.5f && b.y + b.height <= v.y + v.height + 0.5f;
  }
  static ScrollRect* List() {
    SceneObject* o = Find("LevelSelectPanel/LevelScroll");
    return o ? o->GetComponent<ScrollRect>() : nullptr;
  }
  // Drags the finger from `from` by `by` pixels in a few moves, then lifts it.
  static void Drag(Vec2 from, Vec2 by) {
    Input::FeedPointer(0, from, true);
    Frames(1);
    for (int i = 1; i <= 6; ++i) {
      Input::FeedPointerMove(0, from + by * (static_cast<float>(i) / 6));
      Frames(1);
    }
    Input::FeedPointer(0, from + by, false);
    Frames(1);
  }

 private:
  std::vector<std::unique_ptr<SceneObject>> templates_;
  std::vector<int> numbers_;  // in play order, one per button
};

TEST_F(LevelList, ManyLevelsDragAndWheelIntoViewAndWhatLiesOutsideIsHidden) {
  LevelController::levelNumber = NumberAt(13);
  Tap("StartPanel/LevelBtn");
  ASSERT_NE(Find("[UI]/LevelSelectPanel"), nullptr);
  ASSERT_NE(List(), nullptr) << "the list is a scroll view";
  EXPECT_TRUE(InView(13));
  EXPECT_FALSE(InView(Last()));
  SceneObject* last = Find("ScrollContent/Level" + std::to_string(Last()));
  const Vec2 hidden = ButtonRect(Last()).Center();
  if (hidden.y > 0) {
    EXPECT_NE(EventSystem::RaycastTop(hidden), last) << "a button outside the list takes no finger";
  }

  const float pxPerUnit = Canvas::ScaleFactor();
  const float y13 = ButtonRect(13).y;
  Input::FeedWheel(View().Center(), 1);
  Frames(1);
  EXPECT_NEAR(ButtonRect(13).y - y13, -List()->scrollSensitivity * pxPerUnit, 0.5f)
      << "one wheel step up the list";

  // Dragging up from an open level's button scrolls toward the end of the list and opens
  // nothing; a long list takes a few more strokes from the middle of the view to its end.
  Drag(ButtonRect(13).Center(), {0, 800});
  for (int stroke = 0; stroke < 4 && !InView(Last()); ++stroke) {
    Drag(View().Center() - Vec2{0, 300}, {0, 600});
    Seconds(0.5f);
  }
  EXPECT_TRUE(InView(Last()));
  EXPECT_NEAR(List()->VerticalNormalizedPosition(), 0, 1e-3f);
  EXPECT_EQ(Find("[Scenes]/Levels")->ChildCount(), 0u);
  EXPECT_NE(Find("[UI]/LevelSelectPanel"), nullptr);
  Seconds(1);
  EXPECT_TRUE(InView(Last())) << "the end of the list stays at the bottom of the view";

  Drag(ButtonRect(Last()).Center(), {0, -900});
  for (int stroke = 0; stroke < 4 && !InView(1); ++stroke) {
    Drag(View().Center() + Vec2{0, 300}, {0, -600});
    Seconds(0.5f);
  }
  EXPECT_TRUE(InView(1));
  EXPECT_FLOAT_EQ(List()->VerticalNormalizedPosition(), 1);
}

TEST_F(LevelList, TheListOpensOnTheFurthestOpenLevel) {
  for (const int open : {26, 1, Last()}) {
    SCOPED_TRACE(open);
    LevelController::levelNumber = NumberAt(open);
    Tap("StartPanel/LevelBtn");
    ASSERT_NE(Find("[UI]/LevelSelectPanel"), nullptr);
    EXPECT_TRUE(InView(open));
    if (open == 1) {
      EXPECT_FLOAT_EQ(List()->VerticalNormalizedPosition(), 1);
    }
    Tap("LevelSelectPanel/BackBtn");
    ASSERT_NE(Find("[UI]/StartPanel"), nullptr);
  }
}

}  // namespace
}  // namespace brimble::testing
