// The running level: the playing field on wide screens, levels without a banner, the order of the
// completion work, parts rebuilt from a template inside the level, leaving for the next level
// without completing, and the progress record of the reward level.
#include <unistd.h>

#include "engine/platform/plugins/DesktopAdNetwork.h"
#include "game/level/LevelBehaviour.h"
#include "game/level/LevelController.h"
#include "tests/game/test_framework_fixture.h"

namespace brimble::testing {
namespace {

// Every test starts from the Flow scene with position 0 of the level list swapped for the LParts
// template, so ShowLevel(0, ...) plays that level while higher positions still play the scene's
// own entries.
class Runtime : public GameWorld {
 protected:
  void SetUp() override {
    GameWorld::SetUp();
    Resources::SetRoot(BRIMBLE_FIXTURES_DIR "/spine");
    Load("scenes/Flow");
    ASSERT_TRUE(GameEntryBase::StartError().empty()) << GameEntryBase::StartError();
    Frames(2);
    lc = GoManager::GetController<LevelController>();
    // Position 0 plays the level made of parts; it keeps the first level's id and number.
    SceneObject* parts = Resources::Template("levels/LParts");
    ASSERT_NE(parts, nullptr);
    // Tests change fields such as showbanner on this template before ShowLevel, and the level then
    // shown follows them.
    partsLevel = parts->GetComponent<LevelBehaviour>();
    partsLevel->id = 0;
    partsLevel->number = 1;
    lc->levelBehaviourList[0] = partsLevel;
  }
  void TearDown() override { GameWorld::TearDown(); }
  // The bare pointer is good only while that level lives; a test that must notice its end wraps it
  // in a Ref.
  LevelBehaviour* Current() const { return lc->currentLevel.get(); }
  // Looked up afresh on each call because showing the level again builds a new field. The path
  // names LParts, so it serves position 0 only.
  static SceneObject* LiveGame() { return Find("Levels/LParts/Game"); }

  LevelController* lc = nullptr;
  LevelBehaviour* partsLevel = nullptr;
};

TEST_F(Runtime, OnlyScreensWiderThanOneToOnePointFourShrinkThePlayingField) {
  struct Case {
    int width, height;
    Vec3 scale;
  };
  // Width over height is 0.75 in the first case, above 1/1.4 (about 0.714), so the field shrinks
  // to 0.8. 1080x1920 gives 0.5625 and 1000x1400 lies exactly on the limit, which does not count
  // as wider.
  for (const Case c : {Case{1536, 2048, {0.8f, 0.8f, 1}}, Case{1080, 1920, {1.2f, 1.1f, 1}},
                       Case{1000, 1400, {1.2f, 1.1f, 1}}}) {
    SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height);
    Device::SetScreenSize(c.width, c.height);
    ZepKit::firstloadratio = true;  // as a fresh start on that device
    lc->ShowLevel(0, false);
    ASSERT_NE(LiveGame(), nullptr);
    EXPECT_EQ(LiveGame()->LocalScale(), c.scale);
    Current()->LevelBack();
    Frames(1);
  }
  // On a wide screen the level's own pad scales decide the size, x and y separately; z stays 1.
  partsLevel->padscalex = 0.5f;
  partsLevel->padscaley = 0.7f;
  Device::SetScreenSize(1536, 2048);
  ZepKit::firstloadratio = true;
  lc->ShowLevel(0, false);
  EXPECT_EQ(LiveGame()->LocalScale(), (Vec3{0.5f, 0.7f, 1}));
}

TEST_F(Runtime, ALevelWithoutABannerHidesItUntilItIsCompleted) {
  Seconds(1.5f);
  // Unless the banner is up first, the checks for a hidden one below would pass even if hiding did
  // nothing.
  ASSERT_TRUE(DesktopAdNetwork::BannerShown()) << "the banner shows once the ads are up";
  partsLevel->showbanner = false;
  lc->ShowLevel(0, false);
  Frames(1);
  EXPECT_FALSE(DesktopAdNetwork::BannerShown());
  Current()->LevelBack();
  Frames(1);
  EXPECT_FALSE(DesktopAdNetwork::BannerShown()) << "leaving does not bring it back";
  lc->ShowLevel(1, false);
  Frames(1);
  EXPECT_FALSE(DesktopAdNetwork::BannerShown()) << "nor does a level that wants one";
  // The level completed here is not the one that hid the banner, so any completion path through
  // this controller must restore it, not just that of the hiding level.
  Current()->LevelComplete();
  Frames(1);
  EXPECT_TRUE(DesktopAdNetwork::BannerShown()) << "a completion does";
}

TEST_F(Runtime, CompletionListsRunInTreeOrderBeforeTheControllersWorkAndTheBanner) {
  Seconds(1.5f);
  // Starts with the banner hidden; otherwise every recorded entry would end in " banner" and the
  // order could not be told.
  partsLevel->showbanner = false;
  lc->ShowLevel(0, false);
  Frames(1);
  Log::Capture log;
  std::vector<std::string> seen;
  ASSERT_EQ(Current()->completes.size(), 2u) << "the hidden list is gathered too";
  for (const auto& r : Current()->completes) {
    CompleteEventBehaviour* c = r.get();
    c->completeEvent.AddListener([&seen, &log, c] {
      // Each entry holds the object's name plus what had already happened when its listener ran. A
      // plain "OnDone before" therefore means no completion log line, no victory figure and no
      // banner yet.
      seen.push_back(c->Object()->Name() + (log.Has("LevelCompleted") ? " after" : " before") +
                     (Find("[UI]/VictoryMan") ? " victory" : "") +
                     (DesktopAdNetwork::BannerShown() ? " banner" : ""));
    });
  }
  Current()->LevelComplete();
  // No frame has passed since LevelComplete, so the listeners must have run inside that call.
  EXPECT_EQ(seen, (std::vector<std::string>{"OnDone before", "OnDoneHidden before"}));
  EXPECT_TRUE(log.Has("LevelCompleted"));
  Frames(1);
  EXPECT_TRUE(DesktopAdNetwork::BannerShown());
}

TEST_F(Runtime, ARespawnReplacesTheLivePartWithAFreshCopyThatStillKnowsItsLevel) {
  lc->ShowLevel(0, false);
  // Lists the parts in child order, skipping those already marked for destruction, which can
  // remain children for a while. Index 0 is the inactive template, index 1 the live copy.
  auto parts = [] {
    std::vector<SceneObject*> all;
    for (const auto& ch : LiveGame()->Children())
      if (ch->Name() == "Part" && !ch->IsDestroying()) all.push_back(ch.get());
    return all;
  };
  EXPECT_EQ(parts().size(), 1u) << "only the template until the first frame";
  Frames(1);
  ASSERT_EQ(parts().size(), 2u);
  SceneObject* templ = parts()[0];
  SceneObject* first = parts()[1];
  EXPECT_FALSE(templ->ActiveSelf());
  EXPECT_TRUE(first->ActiveSelf());
  first->Find("Goal")->SetLocalPosition({3, 0, 0});  // the player moved it
  // The Ref turns false once the old copy is destroyed, which a bare pointer could not show.
  const Ref<SceneObject> firstRef(first);

  LiveGame()->Find("Respawner")->GetComponent<Event_LvRespawn>()->_Respawn();
  Frames(1);
  ASSERT_EQ(parts().size(), 2u) << "the old copy is gone";
  SceneObject* fresh = parts()[1];
  EXPECT_FALSE(firstRef);
  // The goal is back at the origin rather than at x 3, so the copy came from the template and not
  // from the part the player had changed.
  EXPECT_EQ(fresh->Find("Goal")->LocalPosition(), (Vec3{0, 0, 0}));
  auto* goal = fresh->Find("Goal")->GetComponent<Event_LevelComplete>();
  EXPECT_EQ(goal->level.get(), Current());
  Log::Capture log;
  goal->_LevelComplete();
  EXPECT_TRUE(log.Has("LevelCompleted"));
  EXPECT_FALSE(GameController::gaming);
}

TEST_F(Runtime, ToNextLevelLeavesWithoutCompletingAndAfterTheLastOpensTheSelection) {
  lc->ShowLevel(0, false);
  // Lets the level timer run, so that the zero read after the switch shows a reset.
  Seconds(0.5f);
  const Ref<LevelBehaviour> left(Current());
  Log::Capture log;
  LiveGame()->Find("Next")->GetComponent<Event_ToNextLevel>()->_ToNextLevel();
  ASSERT_NE(Current(), nullptr);
  EXPECT_EQ(Current()->number, 2);
  EXPECT_EQ(GameController::leveltimer, 0.f);
  EXPECT_TRUE(GameController::gaming);
  Frames(1);
  EXPECT_FALSE(left) << "the level left is gone";
  EXPECT_FALSE(log.Has("LevelCompleted"));
  EXPECT_EQ(Find("[UI]/VictoryMan"), nullptr);
  EXPECT_EQ(LevelController::levelNumber, 1) << "nothing is unlocked";
  EXPECT_EQ(SettingsStore::Get().GetInt("VideoOffset", 0), 1);

  // From the last level it leads to the level selection.
  LevelController::levelNumber = 5;
  Scene::Get().Destroy(Current()->Object());
  // Positions count from 0 and numbers from 1, so position 4 matches the levelNumber of 5 set
  // above.
  lc->ShowLevel(4, false);
  // The component sits on a bare object outside the level, so this half does not depend on what
  // the last level contains.
  Scene::Get().CreateObject("Skip")->AddComponent<Event_ToNextLevel>()->_ToNextLevel();
  Frames(1);
  EXPECT_TRUE(log.Has("LevelOver"));
  EXPECT_NE(Find("[UI]/LevelSelectPanel"), nullptr);
  EXPECT_EQ(Find("[Scenes]/Levels")->ChildCount(), 0u);
}

TEST_F(Runtime, TheRewardLevelReadsTheRecordAtItsTemplatesId) {
  lc->ShowVideoLevel(2, false);
  ASSERT_TRUE(Current()->isRewardLevel);
  // Compares addresses, so it must be the very record at index 0 and not an equal copy; the 2
  // passed to ShowVideoLevel does not select it.
  EXPECT_EQ(&Current()->LevelClass(), &lc->levelDataList[0]);
  Current()->LevelBack();
  lc->ShowLevel(3, false);
  EXPECT_EQ(Current()->LevelClass().id, 3);
  EXPECT_EQ(Current()->LevelClass().number, 4);
}

}  // namespace
}  // namespace brimble::testing
