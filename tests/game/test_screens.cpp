// The screens around the levels in the shipped game: hints bought with keys and keys earned by
// video, the skip video, the video buttons following availability, the settings switches, the
// victory panel's exits, the HUD while no level is played, the level board on several screens,
// and the self-running animations.
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/platform/plugins/DesktopAdNetwork.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "game/economy/CoinPool.h"
#include "game/economy/ShopManager.h"
#include "game/framework/UIManager.h"
#include "game/level/Event_GetRandomKey.h"
#include "game/level/LevelBehaviour.h"
#include "game/level/LevelController.h"
#include "game/level/UIJumpTween.h"
#include "game/level/VictoryPanel.h"
#include "game/framework/SaveNotice.h"
#include "tests/game/test_framework_fixture.h"

namespace brimble::testing {
namespace {

// Fixture for tests that play the shipped Main scene: they press buttons by object path with Tap,
// let time pass with Seconds or Frames, and then read the result from the scene, the settings
// store or the ad network's event file. The controllers and the ad network are reached through
// static calls, so what one test changes there has to be undone for the next.
class Screens : public GameWorld {
 protected:
  void SetUp() override {
    GameWorld::SetUp();
    Log::SetStderr(false);
    // The network's state is static and some tests switch its fill off without restoring it.
    // Resetting both here and in TearDown keeps that from leaking into the next test.
    DesktopAdNetwork::Reset();
    DesktopAdNetwork::SetDataFolder(dir);
    DesktopAdNetwork::SetAutoClose(true);  // a watched video closes itself, as a patient player
  }
  void TearDown() override {
    DesktopAdNetwork::Reset();
    Log::SetStderr(true);
    GameWorld::TearDown();
  }

  // Anything the scene should find at load, such as "levelNumber", goes into the store before this
  // call. The day's keys are collected here, so a test that needs an exact key count sets or reads
  // it afterwards. A failed ASSERT leaves only this helper, not the test that called it.
  void Start() {
    Load("scenes/Main");
    ASSERT_TRUE(GameEntryBase::StartError().empty()) << GameEntryBase::StartError();
    Frames(2);
    CollectTodaysKeys();
  }
  // Waits until the ad poll and the screens' own 3-second check have both seen the network.
  static void SettleAds() { Seconds(9.5f); }
  // Relies on the auto-close chosen in SetUp. The extra half second leaves room for the closing
  // and for what the reward sets off.
  static void WatchVideo() { Seconds(DesktopAdNetwork::VideoSeconds() + 0.5f); }
  // A path that matches nothing also counts as not shown, so a negative check is worth something
  // only when the same path is known to be found at another moment.
  static bool Shown(const std::string& path) { return Find(path) != nullptr; }
  // False for a missing object and for one without a Button, as well as for a button that is
  // switched off.
  static bool Clickable(const std::string& path) {
    SceneObject* o = Find(path);
    Button* b = o ? o->GetComponent<Button>() : nullptr;
    return b && b->IsInteractable();
  }
  // The file holds one JSON object per line and is read afresh on each call, so the result is a
  // snapshot. No file yet gives an empty list; a line that is not JSON throws and fails the test.
  std::vector<nlohmann::json> Events() const {
    std::vector<nlohmann::json> out;
    std::ifstream in(dir / DesktopAdNetwork::kEventsFile);
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
  }
  // Position of the first event with this name, or -1 when there is none. Positions are compared
  // to prove the order in which events were sent.
  int EventIndex(const std::string& name) const {
    const auto events = Events();
    for (size_t i = 0; i < events.size(); ++i)
      if (events[i]["event"] == name) return static_cast<int>(i);
    return -1;
  }
  static LevelController* Levels() { return GoManager::GetController<LevelController>(); }
};

// Turns the first "{0}" of a text into a line break, as the offer panel shows it: "a{0}b" becomes
// "a", a new line, "b". The text must contain the mark, since replace throws when find comes back
// with npos.
std::string WithBreak(std::string text) {
  text.replace(text.find("{0}"), 3, "\n");
  return text;
}

TEST_F(Screens, AHintWithoutKeysOffersAKeyVideoWhoseKeyFliesInAndThenBuysTheHint) {
  Start();
  // Comes after Start, which collects the day's keys and would otherwise leave some to spend.
  CoinManager::coin(0);  // a player who has spent every key
  Tap("StartPanel/QStartBtn");
  // Without this wait the network's videos may not have been noticed yet, and the offer further
  // down depends on them.
  SettleAds();
  Tap("LevelUIPanel/Hint");
  ASSERT_TRUE(Shown("[UI]/HintPanel"));
  EXPECT_FALSE(Shown("Level01/Game")) << "the game scene hides under the hints";
  EXPECT_EQ(TextOf("Hint1/Message"), "？？？");
  EXPECT_TRUE(Shown("Hint1/Buy"));
  EXPECT_EQ(TextOf("Hint2/Message"), "？？？");
  EXPECT_FALSE(Shown("Hint2/Buy")) << "the second hint waits for the first";

  // The same button has two outcomes: with 0 keys it opens the video offer, and with 1 key,
  // further down, it buys the hint.
  Tap("Hint1/Buy");
  ASSERT_TRUE(Shown("[UI]/VideoPanel"));
  EXPECT_TRUE(Shown("[UI]/HintPanel")) << "the offer opens over the hint panel";
  EXPECT_EQ(TextOf("Back/MessageText"), WithBreak(StringClass::UI(3)));
  EXPECT_EQ(CoinManager::coin(), 0);

  Tap("Back/VideoBtn");
  // Steps frame by frame instead of using WatchVideo, because the next checks need the moment just
  // after the offer closes, when the key is stored but still in flight. The 600 frames are a limit
  // of ten seconds at 60 frames a second, so a video that never ends fails the ASSERT below
  // instead of hanging.
  for (int i = 0; i < 600 && Shown("[UI]/VideoPanel"); ++i) Frames(1);
  ASSERT_FALSE(Shown("[UI]/VideoPanel")) << "a finished video closes the offer";
  EXPECT_TRUE(Shown("[UI]/HintPanel"));
  EXPECT_FALSE(Shown("Level01/Game")) << "an offer from a hint row passes no level";
  EXPECT_EQ(CoinManager::coin(), 1) << "the key is stored as it starts flying";
  EXPECT_EQ(TextOf("HintPanel/KeyBar/KeyCount"), "0") << "and shown as it arrives";
  Seconds(1.2f);
  // Still 1: the arrival updates the counter's text and must not add the key a second time.
  EXPECT_EQ(CoinManager::coin(), 1);
  EXPECT_EQ(TextOf("HintPanel/KeyBar/KeyCount"), "1");
  EXPECT_EQ(TextOf("Hint1/Message"), "？？？") << "rows refresh on the next tap, not on arrival";

  Tap("Hint1/Buy");
  EXPECT_EQ(CoinManager::coin(), 0);
  EXPECT_EQ(TextOf("Hint1/Message"), StringClass::Level(0, StringClass::kHint1));
  EXPECT_FALSE(Shown("Hint1/Buy"));
  EXPECT_TRUE(Shown("Hint2/Buy"));
  EXPECT_EQ(TextOf("Hint2/Message"), "？？？");
  // Read from the store and not from the panel, to prove the purchase would outlast the run.
  // Levels and hints count from 0 here.
  const auto stored = nlohmann::json::parse(SettingsStore::Get().GetString("LevelDataJsonKey"));
  EXPECT_TRUE(stored[0]["hints"][0]["unlock"]);
  EXPECT_FALSE(stored[0]["hints"][1]["unlock"]);
  const auto events = Events();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back()["event"], "tip_check");
  // The event counts from 1 and sends its numbers as strings, so level index 0 and hint index 0
  // are reported as "1" and "1".
  EXPECT_EQ(events.back()["params"], nlohmann::json({{"level_number", "1"}, {"tip_number", "1"}}));

  Tap("HintBack/CloseBtn");
  EXPECT_FALSE(Shown("[UI]/HintPanel"));
  EXPECT_TRUE(Shown("Level01/Game")) << "closing the hints shows the game again";
}

TEST_F(Screens, TheKeysForAHintAreTakenOnlyOnceTheHintIsStored) {
  // What a stop of the game right as the keys go would leave in the store.
  Start();
  // Two keys, so that the purchase leaves exactly one and the final count shows that a single key
  // was taken.
  CoinManager::coin(2);
  Tap("StartPanel/QStartBtn");
  SettleAds();
  Tap("LevelUIPanel/Hint");
  std::vector<bool> storedAsTheKeysWent;
  // The listener runs at the moment the key count changes and looks at the store right then.
  // Checking after the tap would not reveal the order, as both writes would be done by that time.
  CoinManager::UpdateCoin.push_back(
      {this, [&](int) {
         const auto list =
             nlohmann::json::parse(SettingsStore::Get().GetString("LevelDataJsonKey"));
         storedAsTheKeysWent.push_back(list[0]["hints"][0]["unlock"].get<bool>());
       }});
  Tap("Hint1/Buy");
  // The listener holds a reference to a local vector, so it has to be gone before the test
  // returns. It is registered under `this`, which is the key it is removed by.
  CoinManager::ClearBind(this);
  // Comparing the whole vector checks two things: the hint was already stored, and the count
  // changed exactly once during the tap.
  EXPECT_EQ(storedAsTheKeysWent, std::vector<bool>{true}) << "keys taken for a hint not yet kept";
  EXPECT_EQ(CoinManager::coin(), 1);
}

TEST_F(Screens, AWatchedSkipVideoCompletesTheLevelAfterTheSkipEvent) {
  Start();
  Tap("StartPanel/QStartBtn");
  SettleAds();
  Tap("LevelUIPanel/SkipBtn");
  ASSERT_TRUE(Shown("[UI]/VideoPanel"));
  // The offer's text depends on who opened it: text 0 for a skip, text 3 for a key.
  EXPECT_EQ(TextOf("Back/MessageText"), WithBreak(StringClass::UI(0)));
  EXPECT_FALSE(Shown("Level01/Game"));
  Tap("Back/VideoBtn");
  WatchVideo();
  EXPECT_FALSE(Shown("[UI]/VideoPanel"));
  EXPECT_TRUE(Shown("[UI]/VictoryMan"));
  EXPECT_EQ(SettingsStore::Get().GetInt("levelNumber", 1), 2);
  // If "level_completed" was never sent its index is -1, and the order check below fails too, so
  // only the skip event needs its own presence check.
  const int skip = EventIndex("skip_level"), done = EventIndex("level_completed");
  ASSERT_GE(skip, 0);
  EXPECT_LT(skip, done);
  EXPECT_EQ(Events()[static_cast<size_t>(skip)]["params"]["level_number"], "1");
  // The figure celebrates for two seconds before the panel opens; 2.1 steps just past that.
  Seconds(2.1f);
  EXPECT_TRUE(Shown("[UI]/VictoryPanel"));
}

TEST_F(Screens, DecliningAnOfferFromTheHudShowsTheGameAgainAndGivesNothing) {
  Start();
  Tap("StartPanel/QStartBtn");
  SettleAds();
  // Three ways in times two ways out makes six rounds. Each must end with the game visible, or the
  // next round's opener could not be checked from the same state.
  for (const char* opener : {"LevelUIPanel/VideoBtn", "LevelUIPanel/Key", "LevelUIPanel/SkipBtn"})
    for (const char* closer : {"Back/NoBtn", "Back/CloseBtn"}) {
      SCOPED_TRACE(std::string(opener) + " then " + closer);
      Tap(opener);
      ASSERT_TRUE(Shown("[UI]/VideoPanel"));
      EXPECT_FALSE(Shown("Level01/Game"));
      Tap(closer);
      EXPECT_FALSE(Shown("[UI]/VideoPanel"));
      EXPECT_TRUE(Shown("Level01/Game"));
    }
  // Waits as long as a whole video would take, so that a reward still granted late after a
  // declined offer would be noticed.
  const int before = CoinManager::coin();
  WatchVideo();
  EXPECT_EQ(CoinManager::coin(), before);
  EXPECT_TRUE(GameController::gaming);
}

TEST_F(Screens, VideoButtonsStopRespondingAtTheNextCheckWithoutVideos) {
  Start();
  SettleAds();
  EXPECT_TRUE(Clickable("StartPanel/KeyBar/KeyBtn"));
  Tap("StartPanel/QStartBtn");
  Frames(2);
  const char* hud[] = {"LevelUIPanel/SkipBtn", "LevelUIPanel/VideoBtn", "LevelUIPanel/Key"};
  for (const char* b : hud) EXPECT_TRUE(Clickable(b)) << b;

  // The buttons were enabled a moment ago and change only at the next availability check, hence
  // the second wait before they are looked at.
  DesktopAdNetwork::SetFill(DesktopAdNetwork::Fill::Never);
  SettleAds();
  for (const char* b : hud) {
    EXPECT_FALSE(Clickable(b)) << b;
    // Tapped although disabled, to show that the tap itself is ignored and not merely that the
    // flag is off.
    Tap(b);
    EXPECT_FALSE(Shown("[UI]/VideoPanel")) << b;
  }
  EXPECT_TRUE(Shown("Level01/Game"));
  Tap("LevelUIPanel/BackBtn");
  // The start screen's own check did not run while it was hidden; its next one catches up.
  Seconds(3.1f);
  EXPECT_FALSE(Clickable("StartPanel/KeyBar/KeyBtn"));
}

TEST_F(Screens, TheKeyOfferOverTheStartScreenKeepsItAndTheKeyFliesToItsCounter) {
  Start();
  SettleAds();
  const int before = CoinManager::coin();
  Tap("StartPanel/KeyBar/KeyBtn");
  ASSERT_TRUE(Shown("[UI]/VideoPanel"));
  EXPECT_TRUE(Shown("[UI]/StartPanel"));
  Tap("Back/VideoBtn");
  WatchVideo();
  Seconds(1.2f);
  EXPECT_EQ(CoinManager::coin(), before + 1);
  EXPECT_EQ(TextOf("StartPanel/KeyBar/KeyCount"), std::to_string(before + 1));
  // Every counter sits where the keys land.
  auto* pool = UIManager::GetPanel<CoinPool>();
  // The pool's target and the counter's icon are compared as screen positions, so they need not
  // share a parent or a local coordinate system.
  ASSERT_NE(pool, nullptr);
  ASSERT_TRUE(pool->targetPos);
  const Vec2 target = EventSystem::ScreenRectOf(*pool->targetPos.get()).Center();
  const UiRectArea counter = EventSystem::ScreenRectOf(*Find("StartPanel/KeyBar/Icon"));
  EXPECT_TRUE(counter.Contains(target));
}

TEST_F(Screens, TheSettingsButtonDecidesByTheScaleTheSwitchesHaveReached) {
  struct Case {
    bool shownFirst;
    float secondTapAfter;  // seconds into the first tap's tween
    float expected;
  } cases[] = {
      {false, 0.05f, 0.f},  // on the way in, already past 0.1: counts as shown
      {true, 0.1f, 0.f},    // on the way out, still large: shown, so out again
      {true, 0.25f, 1.f},   // on the way out, below 0.1: hidden, so back in
  };
  // Each case taps once, taps again at a chosen point of the tween, and lets the second tween
  // finish. The scale reached at the second tap, compared with 0.1, decides the direction, not the
  // direction of the tween under way.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.secondTapAfter);
    // The scene is loaded anew for each case so that the switches begin hidden, whichever way the
    // case before left them.
    Scene::Get().Clear();
    Start();
    SceneObject* sound = Find("StartPanel/SoundBtn");
    SceneObject* vibrate = Find("StartPanel/VibrateBtn");
    ASSERT_TRUE(sound && vibrate);
    EXPECT_LT(sound->LocalScale().x, 0.1f) << "the switches start hidden";
    // For the cases on the way out, an extra tap first brings the switches in completely, so the
    // tap that follows starts the way out from full scale.
    if (c.shownFirst) {
      Tap("StartPanel/SettingBtn");
      Seconds(0.4f);
      ASSERT_FLOAT_EQ(sound->LocalScale().x, 1.f);
    }
    Tap("StartPanel/SettingBtn");
    // At 60 frames a second, 0.05 s is three frames: the release frame of the tap and two more
    // waited here. Without the subtraction the second tap would come a frame late, which matters
    // close to the 0.1 limit.
    Seconds(c.secondTapAfter - 1.f / 60.f);  // the tap's release frame was the tween's first
    Tap("StartPanel/SettingBtn");
    Seconds(0.4f);
    EXPECT_FLOAT_EQ(sound->LocalScale().x, c.expected);
    EXPECT_FLOAT_EQ(vibrate->LocalScale().x, c.expected);
  }
}

TEST_F(Screens, TheHudIgnoresBackHintAndSkipWhileNoLevelIsPlayed) {
  Start();
  Tap("StartPanel/QStartBtn");
  SettleAds();
  // The loop below has to fit into these two seconds, after which the victory panel replaces the
  // level. Adding waits to it would change what is being tested.
  SolveLevel01();  // solved: the victory figure shows, the level stays two seconds
  ASSERT_FALSE(GameController::gaming);
  for (const char* b : {"LevelUIPanel/BackBtn", "LevelUIPanel/Hint", "LevelUIPanel/SkipBtn"}) {
    // Each button would leave a visible trace if it worked: the hint panel, the video offer or the
    // start screen. All three are checked after each tap.
    Tap(b);
    EXPECT_FALSE(Shown("[UI]/HintPanel")) << b;
    EXPECT_FALSE(Shown("[UI]/VideoPanel")) << b;
    EXPECT_FALSE(Shown("[UI]/StartPanel")) << b;
    EXPECT_TRUE(Shown("Levels/Level01")) << b;
  }
}

TEST_F(Screens, HidingTheVictoryPanelKillsTheBobHidesTheNativeAdAndTheFigure) {
  Start();
  Tap("StartPanel/QStartBtn");
  SolveLevel01();
  Seconds(2.1f);
  auto* victory = UIManager::GetPanel<VictoryPanel>();
  ASSERT_TRUE(victory && victory->ShowIng());
  EXPECT_TRUE(DesktopAdNetwork::NativeShown());
  EXPECT_TRUE(Shown("[UI]/VictoryMan"));
  Seconds(0.6f);  // the swing-in is over and the bob has started
  ASSERT_TRUE(victory->tween.IsActive());
  // Copied before the panel closes, so the later check follows this very tween whatever the panel
  // does with its own handle.
  const TweenHandle bob = victory->tween;
  Tap("VictoryPanel/HomeBtn");
  EXPECT_FALSE(victory->ShowIng());
  EXPECT_FALSE(bob.IsActive());
  EXPECT_FALSE(DesktopAdNetwork::NativeShown());
  EXPECT_FALSE(Shown("[UI]/VictoryMan"));
  EXPECT_TRUE(Shown("[UI]/StartPanel"));
}

TEST_F(Screens, ShopAndBackFromTheVictoryPanelReplaysTheSwingInWithoutTheFigure) {
  Start();
  Tap("StartPanel/QStartBtn");
  SolveLevel01();
  Seconds(2.6f);
  auto* victory = UIManager::GetPanel<VictoryPanel>();
  ASSERT_TRUE(victory && victory->ShowIng());
  // Kept to compare after the shop visit: coming back must show the same words and not pick new
  // ones.
  const std::string text = TextOf("VictoryPanel/VictoryText");
  SceneObject* hand = victory->victoryhandImg->Object();
  const Vec3 laidOut = victory->victoryInitPos;
  // Shows that the hand has really left its laid-out place; otherwise the restart checked further
  // down would prove nothing.
  EXPECT_NE(hand->WorldPosition(), laidOut) << "the hand has swung in";

  Tap("VictoryPanel/SkinBtn");
  EXPECT_TRUE(Shown("[UI]/ShopPanel"));
  EXPECT_FALSE(victory->ShowIng());
  EXPECT_FALSE(Shown("[UI]/VictoryMan"));
  EXPECT_FALSE(Shown("VictoryPanel/SkinBtn/Red")) << "the marker goes once the shop is seen";
  EXPECT_FALSE(DesktopAdNetwork::NativeShown());

  Tap("ShopPanel/CloseBtn");
  ASSERT_TRUE(victory->ShowIng());
  EXPECT_FALSE(Shown("[UI]/VictoryMan")) << "the figure is not shown again";
  EXPECT_TRUE(DesktopAdNetwork::NativeShown());
  EXPECT_EQ(TextOf("VictoryPanel/VictoryText"), text);
  // The swing starts over from the laid-out place, turned, and ends upright in the middle.
  EXPECT_LT(hand->LocalEuler().z, -40.f);
  // Long enough for the swing to end and the bob to begin, as on the first showing.
  Seconds(0.6f);
  EXPECT_NEAR(hand->LocalEuler().z, 0.f, 0.5f);
  EXPECT_TRUE(victory->tween.IsActive()) << "and bobs again";
}

TEST_F(Screens, NextOnTheLastLevelShowsTheSelectionWithTheFinishedNote) {
  // Far above the number of levels, so the list opens every one of them, the last included. It is
  // stored before Start so that the loaded scene sees it.
  SettingsStore::Get().SetInt("levelNumber", 1000);
  DesktopAdNetwork::SetFill(DesktopAdNetwork::Fill::Never);  // no reward level in between
  Start();
  Tap("StartPanel/LevelBtn");
  // The buttons are numbered from 1, so the count of levels is also the number of the last button.
  const int last = Levels()->LevelCount();
  Tap("ScrollContent/Level" + std::to_string(last));
  ASSERT_TRUE(GameController::gaming);
  Levels()->currentLevel->LevelComplete();
  Seconds(2.1f);
  Tap("VictoryPanel/NextBtn");
  EXPECT_FALSE(Shown("[UI]/VictoryPanel"));
  EXPECT_TRUE(Shown("[UI]/LevelSelectPanel"));
  EXPECT_EQ(TextOf("AllDone/AllDoneText"), StringClass::UI(40));
  // The note belongs to that moment: the selection opened from the start screen has none.
  Tap("LevelSelectPanel/BackBtn");
  Tap("StartPanel/LevelBtn");
  EXPECT_FALSE(Shown("LevelSelectPanel/AllDone"));
}

// The closing note claims every level solved only when none was passed by a skip video; solving
// the skipped level later puts that right.
TEST_F(Screens, TheFinishedNoteCountsTheLevelsPassedByASkipVideo) {
  SettingsStore::Get().SetInt("levelNumber", 1000);
  // The fill cannot simply be switched off here as in the test before, because the skip below
  // needs a video to watch.
  SettingsStore::Get().SetInt("VideoOffset", -100);  // no reward level in between
  Start();
  SettleAds();
  const int last = Levels()->LevelCount();
  // Plays the last level from the start screen to the closing note, passing it by video or by
  // solving it. Both calls need the start screen in front, which is why the selection is closed
  // between them. A failed ASSERT leaves only this lambda.
  const auto finish = [&](bool bySkip) {
    Tap("StartPanel/LevelBtn");
    Tap("ScrollContent/Level" + std::to_string(last));
    ASSERT_TRUE(GameController::gaming);
    if (bySkip) {
      Tap("LevelUIPanel/SkipBtn");
      Tap("Back/VideoBtn");
      WatchVideo();
    } else {
      Levels()->currentLevel->LevelComplete();
    }
    Seconds(2.1f);
    DesktopAdNetwork::CloseAd();  // the interstitial after the level
    Frames(2);
    Tap("VictoryPanel/NextBtn");
    ASSERT_TRUE(Shown("LevelSelectPanel/AllDone"));
  };
  finish(true);
  std::string skippedNote = StringClass::UI(43);
  // The text carries the number of skipped levels in place of "{0}"; one skip makes it "1".
  skippedNote.replace(skippedNote.find("{0}"), 3, "1");
  EXPECT_EQ(TextOf("AllDone/AllDoneText"), skippedNote);
  // The list stores level ids, not positions, so the last position, count minus one, is translated
  // through LevelIdAt.
  EXPECT_EQ(LevelController::SkippedLevels(), std::vector<int>{Levels()->LevelIdAt(last - 1)});
  Tap("LevelSelectPanel/BackBtn");

  // The same level again, this time solved, which must take its id off the list and bring back the
  // plain note.
  finish(false);
  EXPECT_EQ(TextOf("AllDone/AllDoneText"), StringClass::UI(40));
  EXPECT_TRUE(LevelController::SkippedLevels().empty());
}

// A damaged entry in the stored list of skipped levels loses only itself.
TEST_F(Screens, ADamagedSkippedListKeepsTheEntriesItCanRead) {
  // Entry by entry: 4 is kept, "x7" is no number, the next is empty, 12 is kept, the second 4 is a
  // duplicate and -3 is negative, which leaves 4 and 12 in their stored order.
  SettingsStore::Get().SetString(LevelController::kSkippedKey, "4,x7,,12,4,-3");
  EXPECT_EQ(LevelController::SkippedLevels(), (std::vector<int>{4, 12}));
}

// A level whose file cannot be read: whichever way the player asked for it, the screen they asked
// from stays up, no level starts, and the notice strip says so in the game's own words.
TEST_F(Screens, ALevelThatCannotBeOpenedKeepsTheScreenItWasAskedFromAndSaysSo) {
  struct Case {
    const char* how;
    const char* screen;  // the calling screen, still shown afterwards
    std::function<void()> ask;
  } cases[] = {
      {"quick start", "[UI]/StartPanel", [this] { Tap("StartPanel/QStartBtn"); }},
      {"level button", "[UI]/LevelSelectPanel",
       [this] {
         Tap("StartPanel/LevelBtn");
         Tap("ScrollContent/Level2");
       }},
      {"victory Next", "[UI]/VictoryPanel",
       [this] {
         Tap("StartPanel/LevelBtn");
         Tap("ScrollContent/Level1");
         ASSERT_NE(Levels()->currentLevel.get(), nullptr);
         Levels()->currentLevel->LevelComplete();
         Seconds(2.1f);
         ASSERT_TRUE(Shown("[UI]/VictoryPanel"));
         Tap("VictoryPanel/NextBtn");
       }},
  };
  bool first = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    if (!first) {  // each way from a fresh start
      // Run by hand so that each case gets its own store, scene and ad network. The calls stay
      // paired, because the framework's own SetUp came before the first case and its TearDown
      // follows the last.
      TearDown();
      SetUp();
    }
    first = false;
    SettingsStore::Get().SetInt("levelNumber", 3);
    // All three ways must lead to list position 1, the entry replaced below: the quick start
    // through this index, the button named Level2, and Next after Level1.
    SettingsStore::Get().SetInt("QuickLevelIndex", 1);
    DesktopAdNetwork::SetFill(DesktopAdNetwork::Fill::Never);  // no reward level in between
    Start();
    // Possible only after Start, when the controller exists, and needed before the case asks for
    // the level. The name belongs to no file, so opening it fails.
    Levels()->levelBehaviourList[1] =
        LazyTemplate<LevelBehaviour>(std::string("levels/NoSuchLevelFile"));
    c.ask();
    Frames(2);
    EXPECT_TRUE(Shown(c.screen)) << "the calling screen was hidden";
    // In the victory case a level was played just before, so this also shows that the old one is
    // gone and not left half in play.
    EXPECT_EQ(Levels()->currentLevel.get(), nullptr);
    EXPECT_FALSE(GameController::gaming);
    ASSERT_TRUE(Shown("[Notice]/SaveBanner")) << "the player is told";
    EXPECT_EQ(TextOf("SaveBanner/Text"), StringClass::UI(SaveNotice::kLevelTextId));
    // Outlasts the strip, which must go by itself and leave the calling screen untouched.
    Seconds(7.f);
    EXPECT_FALSE(Shown("[Notice]/SaveBanner")) << "the strip goes after its seconds";
    EXPECT_TRUE(Shown(c.screen));
  }
}

TEST_F(Screens, TheLevelBoardWrapsItsButtonsOnEveryScreenShape) {
  // Height to width is about 1.78, 2.22 and 1.33, from which the board has to work out its rows
  // and its height.
  for (Vec2 screen : {Vec2{1080, 1920}, Vec2{1080, 2400}, Vec2{1440, 1920}}) {
    SCOPED_TRACE(screen.y / screen.x);
    Scene::Get().Clear();
    // Set between clearing and loading, so the scene is laid out for this shape from the start.
    Canvas::SetScreenSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
    Start();
    Tap("StartPanel/LevelBtn");
    const UiRectArea board = EventSystem::ScreenRectOf(*Find("LevelSelectPanel/Board"));
    const UiRectArea view = EventSystem::ScreenRectOf(*Find("LevelSelectPanel/LevelScroll"));
    // The limits begin beyond any real position, so the first button replaces them. Screen y grows
    // upwards: the top is the largest upper edge and the bottom the smallest y.
    float left = 1e9f, right = -1e9f, top = -1e9f, bottom = 1e9f, cell = 0;
    bool scrolls = false;  // some rows lie outside the view, clipped until scrolled to
    for (int i = 1; i <= Levels()->LevelCount(); ++i) {
      const UiRectArea b =
          EventSystem::ScreenRectOf(*Find("ScrollContent/Level" + std::to_string(i)));
      EXPECT_GE(b.x, board.x) << i;
      EXPECT_LE(b.x + b.width, board.x + board.width) << i;
      // Taken before rows outside the view are passed over, since a clipped row still has its
      // place across the board and counts for the centring.
      left = std::min(left, b.x);
      right = std::max(right, b.x + b.width);
      cell = b.height;
      // Half a pixel of tolerance keeps a rounded edge from passing for a row that is cut off.
      if (b.y < view.y - 0.5f || b.y + b.height > view.y + view.height + 0.5f) {
        scrolls = true;
        continue;
      }
      EXPECT_GE(b.y, board.y) << i;
      EXPECT_LE(b.y + b.height, board.y + board.height) << i;
      top = std::max(top, b.y + b.height);
      bottom = std::min(bottom, b.y);
    }
    // Centred across the board. A list that fits makes the board no taller than its buttons
    // need, less than one empty row beyond them; a longer one scrolls inside a board that
    // wraps its whole view.
    EXPECT_NEAR(left - board.x, board.x + board.width - right, 2.f);
    if (scrolls) {
      // With rows outside the view, the buttons' own extent says nothing about the board's height,
      // so the view is measured against the board instead.
      EXPECT_GE(view.y, board.y);
      EXPECT_LE(view.y + view.height, board.y + board.height);
    } else {
      // For buttons spanning 600 pixels with rows 100 high, the board must stay under 700: at 700
      // there would be room for another row.
      EXPECT_LT(board.height, top - bottom + cell);
    }
  }
}

TEST_F(Screens, BackgroundsFollowTheEquippedSkinAndAlternate) {
  Start();
  ShopManager* shop = ShopManager::Instance.get();
  ASSERT_NE(shop, nullptr);
  // The test equips item 1, the second entry, so two are required before it is used.
  ASSERT_GE(shop->sprites.size(), 2u);
  Image* bg = Find("[UI]/StartPanel")->GetComponent<Image>();
  shop->EquipShopItem(1);
  // Equipping shows the main picture at once, without waiting for a frame. The alternation then
  // begins on the next frame and continues every half second.
  EXPECT_EQ(bg->GetSprite(), shop->MainSprite(1));
  Frames(1);
  EXPECT_EQ(bg->GetSprite(), shop->ChangeSprite(1));
  Seconds(0.5f);
  EXPECT_EQ(bg->GetSprite(), shop->MainSprite(1));
  Seconds(0.5f);
  EXPECT_EQ(bg->GetSprite(), shop->ChangeSprite(1));
}

//-----------------------------------------------------------------------------
// Small fixtures
//-----------------------------------------------------------------------------
class ScreenParts : public GameWorld {
 protected:
  // These tests build a small scene of their own from text and do without the Main scene and the
  // ad network, so only the log needs silencing.
  void SetUp() override {
    GameWorld::SetUp();
    Log::SetStderr(false);
  }
  void TearDown() override {
    Log::SetStderr(true);
    GameWorld::TearDown();
  }
};

TEST_F(ScreenParts, TheRandomKeyShowsOneKeyFourTimesInFiveAndGrantsWhatItShows) {
  LoadText(R"(<Scene>
    <Object name="UIManager"><UIManager/></Object>
    <Object name="[UI]" rect="anchorMin=0,0 anchorMax=1,1"><Canvas/><Use prefab="prefabs/CoinPool"/></Object>
  </Scene>)");
  Frames(1);
  // A fixed seed gives the same draws on each run, so the share measured below cannot fail by
  // chance now and then.
  Event_GetRandomKey::SeedRandom(11);
  SceneObject* ui = Find("[UI]");
  int twos = 0;
  const int draws = 500;
  for (int i = 0; i < draws; ++i) {
    SceneObject* o = ui->AddChild("Reward");
    // Added before the key component, which writes its "X 1" or "X 2" into this text as soon as it
    // is added; the text is read without a frame in between.
    o->AddComponent<Text>();
    auto* r = o->AddComponent<Event_GetRandomKey>();
    const std::string shown = o->GetComponent<Text>()->GetText();
    ASSERT_TRUE(shown == "X 1" || shown == "X 2") << shown;
    EXPECT_EQ(shown, "X " + std::to_string(r->key));
    twos += r->key == 2;
    // Destroyed before any time passes, so none of these 500 keys sets off and changes the count.
    Scene::Get().Destroy(o);
  }
  Frames(1);
  // Of 500 draws about 100 should be twos; the tolerance accepts roughly 75 to 125.
  EXPECT_NEAR(twos / double(draws), 0.2, 0.05);

  for (int i = 0; i < 6; ++i) {
    const int before = CoinManager::coin();
    SceneObject* o = ui->AddChild("Reward");
    o->AddComponent<Text>();
    auto* r = o->AddComponent<Event_GetRandomKey>();
    int arrived = 0;
    // Counts how often completion is reported: once per reward, even when two keys fly.
    r->onTweenComplete.AddListener([&] { ++arrived; });
    // Stops just short of the two-second delay. The 1.4 s after it reach 3.3 s, which covers the
    // rest of the delay and the flight.
    Seconds(1.9f);
    EXPECT_EQ(CoinManager::coin(), before) << "nothing flies for two seconds";
    Seconds(1.4f);
    EXPECT_EQ(CoinManager::coin(), before + r->key);
    EXPECT_EQ(arrived, 1);
    Scene::Get().Destroy(o);
  }
}

TEST_F(ScreenParts, AJumpingButtonRestsWhileInactiveAndLandsWhereItStarted) {
  LoadText(R"(<Scene>
    <Object name="[UI]" rect="anchorMin=0,0 anchorMax=1,1"><Canvas/>
      <Object name="Btn" rect="pos=0,-100 size=200,100"><UIJumpTween active="false"/></Object>
    </Object>
  </Scene>)");
  SceneObject* btn = Find("Btn");
  auto* jump = btn->GetComponent<UIJumpTween>();
  UiRect* rect = btn->GetComponent<UiRect>();
  // Three times the two-second wait, so a timer that ran while inactive would have produced a jump
  // by now.
  Seconds(6);
  EXPECT_FLOAT_EQ(rect->AnchoredPosition().y, -100);
  EXPECT_EQ(btn->LocalScale(), (Vec3{1, 1, 1}));
  EXPECT_FLOAT_EQ(jump->timer, 2) << "the wait does not run down while resting";

  jump->active = true;
  // The full wait starts only now: at 1.9 s the button is still at rest, and the 0.4 s that follow
  // carry it past the two seconds into its first rise.
  Seconds(1.9f);
  EXPECT_FLOAT_EQ(rect->AnchoredPosition().y, -100);
  Seconds(0.4f);  // the first rise
  // Rising from -100 by more than 40 puts it above -60, while the button is squeezed narrower than
  // its normal width.
  EXPECT_GT(rect->AnchoredPosition().y, -100 + 40);
  EXPECT_LT(btn->LocalScale().x, 1);
  Seconds(1.2f);  // both hops are over
  // The tolerance allows for rounding in the tweens; a hop that added up its offset instead of
  // returning would miss by far more.
  EXPECT_NEAR(rect->AnchoredPosition().y, -100, 0.01f);
  EXPECT_NEAR(btn->LocalScale().y, 1, 0.01f);
}

}  // namespace
}  // namespace brimble::testing
