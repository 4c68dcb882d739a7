// The level catalogue and progress on a fixture of five bare levels and a reward level: first
// run, updates that add levels, damaged stored lists, unlocking, the reward-level rule, the
// interstitial rule and the once-only completion.
#include <unistd.h>

#include <algorithm>
#include <climits>

#include "engine/files/Resources.h"
#include "game/framework/DelayExtend.h"
#include "game/economy/ShopItemClass.h"
#include "game/level/LevelBehaviour.h"
#include "game/level/LevelController.h"
#include "tests/game/test_framework_fixture.h"

namespace brimble::testing {
namespace {

// Plays the level controller's start, level changes and completion on a fixture asset folder, and
// checks the live objects, the settings store and the log against each other. Most tests seed the
// store first and only then call Start(), because the stored list and positions are read as the
// scene starts. ShowLevel, LevelComplete and ShowNextLevel then drive play, with frames run in
// between. The store and the static fields outlive a scene, so a test that loops over cases clears
// the scene and resets that state itself before each Start().
class Catalogue : public GameWorld {
 protected:
  void SetUp() override {
    // The base class points the resource root at the shipped assets, so the fixture root has to be
    // set after it. The base TearDown sets the shipped root again.
    GameWorld::SetUp();
    Resources::SetRoot(BRIMBLE_FIXTURES_DIR "/spine");
  }
  // Uses EXPECT because a fatal gtest assertion can only stand in a function returning void; a
  // failed start is reported and the call still returns. Loops that clear the scene call this
  // again and take the new controller pointer.
  LevelController* Start() {
    Load("scenes/Flow");
    EXPECT_TRUE(GameEntryBase::StartError().empty()) << GameEntryBase::StartError();
    Frames(2);
    return GoManager::GetController<LevelController>();
  }
  static SettingsStore& Store() { return SettingsStore::Get(); }
  // Needs a started controller. The result is null when no level is on show, for example after a
  // ShowLevel that failed.
  static LevelBehaviour* Current() {
    return GoManager::GetController<LevelController>()->currentLevel.get();
  }
  // Completes the running level and waits out the victory sequence.
  static void CompleteAndWait() {
    ASSERT_NE(Current(), nullptr);
    Current()->LevelComplete();
    // Just past the two seconds that the victory sequence takes before its follow-up: 2.1 s is 126
    // frames at 60 a second.
    Seconds(2.1f);
  }
};

TEST_F(Catalogue, FirstRunStoresOneFreshRecordPerTemplateWithTheFirstLevelOpen) {
  Start();
  const std::string json = Store().GetString(KeyStr::LevelDataJsonKey);
  const std::string first =
      R"({"unlock":true,"id":0,"number":1,"hints":[{"unlock":false,"keycount":1,"levelid":0,"index":0},)"
      R"({"unlock":false,"keycount":1,"levelid":0,"index":1}]})";
  // rfind from position 0 is a prefix test, so the first record must open the list, and the comma
  // after it demands that another record follows. The comparison is on raw text, so the order of
  // the members counts too.
  EXPECT_EQ(json.rfind("[" + first + ",", 0), 0u) << json;
  EXPECT_NE(
      json.find(
          R"({"unlock":false,"id":4,"number":5,"hints":[{"unlock":false,"keycount":1,"levelid":4,"index":0},)"),
      std::string::npos)
      << json;
  std::vector<LevelClass> back;
  std::string why;
  // Reads the text with the game's own reader, so the writer and the reader are shown to agree on
  // all five records.
  ASSERT_TRUE(LevelListFromJson(json, back, why)) << why;
  EXPECT_EQ(back.size(), 5u);
  EXPECT_EQ(LevelController::levelNumber, 1);
  // Level 1 being open is a default held in memory; a first run must not write it.
  EXPECT_FALSE(Store().HasKey("levelNumber"));
}

TEST_F(Catalogue, AnUpdateWithMoreTemplatesAppendsFreshRecordsAndKeepsBoughtHints) {
  std::vector<LevelClass> old{LevelClass::Fresh(0, 1), LevelClass::Fresh(1, 2),
                              LevelClass::Fresh(2, 3)};
  // The two marks sit in different records. A fresh hint is locked and costs 1, so an unlocked
  // hint and a price of 3 can only have come from the stored list, not from a rebuilt one.
  old[1].hints[0].unlock = true;
  old[2].hints[1].keycount = 3;  // a price set by an older version stays
  Store().SetString(KeyStr::LevelDataJsonKey, LevelListToJson(old));
  LevelController* lc = Start();
  ASSERT_EQ(lc->levelDataList.size(), 5u);
  EXPECT_TRUE(lc->levelDataList[1].hints[0].unlock);
  EXPECT_EQ(lc->levelDataList[2].hints[1].keycount, 3);
  // Three records are stored for five templates, so positions 3 and 4 are the appended ones. Ids
  // count from 0 and numbers from 1, and each hint's levelid has to follow its record's id.
  for (int i : {3, 4}) {
    const LevelClass& r = lc->levelDataList[static_cast<size_t>(i)];
    EXPECT_EQ(r.id, i);
    EXPECT_EQ(r.number, i + 1);
    EXPECT_FALSE(r.hints[0].unlock || r.hints[1].unlock);
    EXPECT_EQ(r.hints[1].levelid, i);
  }
  // The merged list must also be in the store, not just in the controller, or the next start would
  // have to append again.
  std::vector<LevelClass> stored;
  std::string why;
  ASSERT_TRUE(LevelListFromJson(Store().GetString(KeyStr::LevelDataJsonKey), stored, why));
  EXPECT_EQ(stored.size(), 5u);
  EXPECT_TRUE(stored[1].hints[0].unlock);
}

TEST_F(Catalogue, AnUnreadableStoredListIsKeptUnderTheBackupKeyAndRebuilt) {
  // Three kinds of damage: text that breaks off, an object where a list belongs, and well-formed
  // JSON whose id is a string. A wrong id costs the whole list, unlike the odd members repaired in
  // the next test.
  for (const char* damaged :
       {"[{\"id\":0,", "{\"id\":0}", R"([{"unlock":true,"id":"0","number":1,"hints":[]}])"}) {
    SCOPED_TRACE(damaged);
    // The last case's scene goes before the store is emptied, so anything written while it is
    // taken down is wiped as well.
    Scene::Get().Clear();
    Store().DeleteAll();
    ResetGameState();
    Store().SetString(KeyStr::LevelDataJsonKey, damaged);
    // The capture has to exist before Start(), since the message is logged while the controller
    // starts.
    Log::Capture log;
    LevelController* lc = Start();
    EXPECT_EQ(Store().GetString(LevelController::kLevelDataBackupKey), damaged);
    EXPECT_EQ(lc->levelDataList.size(), 5u);
    bool reported = false;
    for (const auto& l : log.Lines()) reported |= l.find("kept under") != std::string::npos;
    EXPECT_TRUE(reported);
  }
}

// A stored list with odd members is read member by member: each odd one is taken in a safe form
// with a log line, the record's other members (a bought hint above all) are kept, and the text as
// it was stays under the backup key.
TEST_F(Catalogue, AStoredListIsReadMemberByMemberKeepingWhatThePlayerBought) {
  // unlock and keycount are pasted in as raw JSON so that a case can give them a wrong type:
  // hint("1", "\"abc\"", 1, 0) yields {"unlock":1,"keycount":"abc","levelid":1,"index":0}.
  const auto hint = [](const char* unlock, const char* keycount, int level, int index) {
    return std::string(R"({"unlock":)") + unlock + R"(,"keycount":)" + keycount +
           R"(,"levelid":)" + std::to_string(level) + R"(,"index":)" + std::to_string(index) + "}";
  };
  const struct {
    const char* what;
    std::string record1;  // the second record; the others are plain
    int number;           // its number afterwards (the catalogue's is 2)
    bool bought0, bought1;
    int price0;
    // Part of the expected log line. Empty means the record is taken as it stands, as with number
    // 900, and then no backup is expected either.
    const char* says;
  } cases[] = {
      {"a mistyped price beside a bought hint",
       R"({"id":1,"number":2,"hints":[)" + hint("true", "\"abc\"", 1, 0) + "," +
           hint("false", "1", 1, 1) + "]}",
       2, true, false, 1, "record 1 hint 0: \"keycount\" \"abc\" is no price"},
      {"a negative and a huge price",
       R"({"id":1,"number":2,"hints":[)" + hint("true", "-5", 1, 0) + "," +
           hint("true", "1000000000000", 1, 1) + "]}",
       2, true, true, 1, "record 1 hint 1: \"keycount\" 1000000000000 is no price"},
      {"a number that is not a number",
       R"({"id":1,"number":"two","hints":[)" + hint("false", "3", 1, 0) + "," +
           hint("true", "1", 1, 1) + "]}",
       2, false, true, 3, "record 1: \"number\" \"two\" is no level number"},
      {"a level number beyond the catalogue kept",
       R"({"id":1,"number":900,"hints":[)" + hint("true", "1", 1, 0) + "," +
           hint("false", "1", 1, 1) + "]}",
       900, true, false, 1, ""},
      {"hints missing", R"({"id":1,"number":2})", 2, false, false, 1,
       "record 1: \"hints\" is missing"},
      {"not a record", "7", 2, false, false, 1, "record 1 is 7, not a record"},
      {"an unlock that is a number", R"({"id":1,"number":2,"hints":[)" + hint("1", "2", 1, 0) + "," +
           hint("\"yes\"", "1", 1, 1) + "]}",
       2, true, false, 2, "record 1 hint 1: \"unlock\" \"yes\" is neither true nor false"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Scene::Get().Clear();
    Store().DeleteAll();
    ResetGameState();
    std::vector<LevelClass> plain{LevelClass::Fresh(0, 1), LevelClass::Fresh(1, 2),
                                  LevelClass::Fresh(2, 3)};
    // A bought hint in the third record shows that damage in the second does not spill over to its
    // neighbour.
    plain[2].hints[1].unlock = true;
    std::string text = LevelListToJson(plain);
    // Cuts the second record out of the text. `a` is the brace closing record 0 and `b` the comma
    // before record 2, so a + 2 keeps "}," and the result reads record 0, the case's record,
    // record 2. The search relies on the writer putting "unlock" before "id".
    const size_t a = text.find("},{\"unlock\":false,\"id\":1"), b = text.find(",{\"unlock\":false,\"id\":2");
    ASSERT_NE(a, std::string::npos);
    text = text.substr(0, a + 2) + c.record1 + text.substr(b);
    Store().SetString(KeyStr::LevelDataJsonKey, text);
    Log::Capture log;
    LevelController* lc = Start();
    ASSERT_EQ(lc->levelDataList.size(), 5u);
    const LevelClass& r = lc->levelDataList[1];
    EXPECT_EQ(r.id, 1);
    EXPECT_EQ(r.number, c.number);
    EXPECT_EQ(r.hints[0].unlock, c.bought0);
    EXPECT_EQ(r.hints[1].unlock, c.bought1);
    EXPECT_EQ(r.hints[0].keycount, c.price0);
    EXPECT_GE(r.hints[1].keycount, 0);
    EXPECT_TRUE(lc->levelDataList[2].hints[1].unlock) << "the next record is untouched";
    const bool repaired = *c.says != 0;
    bool said = false;
    for (const auto& l : log.Lines()) said |= l.find(c.says) != std::string::npos;
    // An empty `says` is found in any line, so `said` means something only when a repair is
    // expected; the other cases skip the check.
    EXPECT_TRUE(!repaired || said) << ::testing::PrintToString(log.Lines());
    // The backup is the complete text as it was stored, not just the odd record. Where nothing was
    // repaired the key reads back empty.
    EXPECT_EQ(Store().GetString(LevelController::kLevelDataBackupKey), repaired ? text : "");
    // Saved as read: the next start finds nothing to repair.
    std::vector<std::string> again;
    std::vector<LevelClass> back;
    std::string why;
    // The last argument collects the reader's notes on what it had to change; an empty list means
    // the saved form is plain again.
    ASSERT_TRUE(LevelListFromJson(Store().GetString(KeyStr::LevelDataJsonKey), back, why, &again));
    EXPECT_TRUE(again.empty()) << ::testing::PrintToString(again);
  }
}

// Every list that had to be set aside keeps a backup of its own: a later failure never replaces
// an earlier one, and the same text is kept once.
// A stored value nested far deeper than any list the game writes (a tampered store) is refused
// whole: the game starts, keeps the text under the backup key and builds the list again. Shown
// in full for the log it once overflowed the stack at every start.
TEST_F(Catalogue, ADeeplyNestedStoredListIsRefusedAndTheGameStarts) {
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  // The deep value stands as the whole list, as a record's hints and as its id, so the limit must
  // hold wherever the nesting begins.
  const std::string texts[] = {
      deep,
      R"([{"unlock":true,"id":0,"number":1,"hints":)" + deep + "}]",
      R"([{"unlock":true,"id":)" + deep + R"(,"number":1,"hints":[]}])",
  };
  for (const std::string& t : texts) {
    // Only the first 50 characters go into the trace, as the whole text runs to 200,000.
    SCOPED_TRACE(t.substr(0, 50));
    std::vector<LevelClass> list;
    std::string why;
    EXPECT_FALSE(LevelListFromJson(t, list, why));
    EXPECT_EQ(why, "nested deeper than 32");
    std::vector<ShopItemClass> items;
    // Cleared so that the level reader's message cannot pass for the shop reader's.
    why.clear();
    EXPECT_FALSE(ShopListFromJson(t, items, why));
    EXPECT_EQ(why, "nested deeper than 32");

    Scene::Get().Clear();
    Store().DeleteAll();
    ResetGameState();
    Store().SetString(KeyStr::LevelDataJsonKey, t);
    LevelController* lc = Start();
    ASSERT_NE(lc, nullptr);
    EXPECT_EQ(lc->levelDataList.size(), 5u);
    EXPECT_EQ(Store().GetString(LevelController::kLevelDataBackupKey), t);
  }
  // The readers' depth limit leaves the game's own lists, four deep, well inside it.
  std::vector<LevelClass> list;
  std::string why;
  // Exactly 32 levels still pass, which fixes the limit as inclusive. The list's one element is an
  // array instead of a record, but that is repaired and does not refuse the list, so only the
  // depth could.
  EXPECT_TRUE(LevelListFromJson(std::string(32, '[') + std::string(32, ']'), list, why)) << why;
}

TEST_F(Catalogue, EachDamagedListKeepsABackupThatALaterOneDoesNotOverwrite) {
  const char* texts[] = {"[{\"id\":0,", "{\"id\":0}", "[{\"id\":0,", "nonsense"};
  for (const char* t : texts) {
    // The store is deliberately not emptied here: the backups of earlier rounds must still be
    // there when the next damaged list is set aside.
    Scene::Get().Clear();
    ResetGameState();
    Store().SetString(KeyStr::LevelDataJsonKey, t);
    Start();
  }
  // The first backup takes the plain key and later ones count from 2. The third text equals the
  // first and adds nothing, so the fourth text gets number 3 and there is no number 4.
  EXPECT_EQ(Store().GetString("LevelDataJsonKey.damaged"), texts[0]);
  EXPECT_EQ(Store().GetString("LevelDataJsonKey.damaged.2"), texts[1]);
  EXPECT_EQ(Store().GetString("LevelDataJsonKey.damaged.3"), texts[3]);
  EXPECT_FALSE(Store().HasKey("LevelDataJsonKey.damaged.4"));
}

TEST_F(Catalogue, UnlockingFollowsThePlayedPositionAndNeverLowersTheHighestLevel) {
  struct Case {
    int open;         // stored "levelNumber"
    int play;         // position played and completed
    int levelNumber;  // afterwards
    int quick;        // "QuickLevelIndex" afterwards
  };
  // Completing the newest level opens the next (1 becomes 2); replaying position 1 with five open
  // moves only the quick start position, to 2; the last position, 4, has nothing after it, so both
  // values stay.
  for (const Case c : {Case{1, 0, 2, 1}, Case{5, 1, 5, 2}, Case{5, 4, 5, 4}}) {
    SCOPED_TRACE(c.play);
    Scene::Get().Clear();
    Store().DeleteAll();
    ResetGameState();
    Store().SetInt("levelNumber", c.open);
    LevelController* lc = Start();
    lc->ShowLevel(c.play, false);
    // Taken after ShowLevel, so the comparison below sees only what completing the level writes.
    const std::string before = Store().GetString(KeyStr::LevelDataJsonKey);
    CompleteAndWait();
    EXPECT_EQ(Store().GetInt("levelNumber", 1), c.levelNumber);
    EXPECT_EQ(LevelController::levelNumber, c.levelNumber);
    EXPECT_EQ(Store().GetInt("QuickLevelIndex", 0), c.quick);
    EXPECT_NE(Find("[UI]/VictoryPanel"), nullptr);
    if (c.play == 4) {
      EXPECT_EQ(Store().GetString(KeyStr::LevelDataJsonKey), before)
          << "the last level saves nothing";
    }
  }
}

// Stored positions and counts come from a store an update, a tool or a player may have changed:
// each is taken in a safe form, never as an index past the list or an overflowing sum.
TEST_F(Catalogue, StoredPositionsOutsideTheCatalogueAreTakenSafely) {
  // With five levels the valid positions are 0 to 4: 5, 99 and INT_MAX become 4, while -1 and
  // INT_MIN become 0. A stored levelNumber below 1 counts as 1. One value out of range is enough
  // for a warning.
  const struct {
    int quick;     // stored "QuickLevelIndex" (the fixture has five levels)
    int opened;    // position quick start opens
    int open;      // stored "levelNumber"
    int highest;   // levelNumber in play
    bool warned;
  } cases[] = {
      {3, 3, 5, 5, false},
      {5, 4, 5, 5, true},  // an update removed the level the player was on
      {99, 4, 1, 1, true},
      {-1, 0, 0, 1, true},
      {INT_MIN, 0, -7, 1, true},
      {INT_MAX, 4, INT_MIN, 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "quick " << c.quick << ", levelNumber " << c.open);
    Scene::Get().Clear();
    Store().DeleteAll();
    ResetGameState();
    Store().SetInt("QuickLevelIndex", c.quick);
    Store().SetInt("levelNumber", c.open);
    Log::Capture log;
    LevelController* lc = Start();
    EXPECT_EQ(LevelController::levelNumber, c.highest);
    EXPECT_TRUE(lc->levelDataList[0].unlock()) << "level 1 is always open";
    lc->QuickStart();
    Frames(1);
    ASSERT_NE(Current(), nullptr);
    EXPECT_EQ(lc->currentIndex, c.opened);
    // The corrected position is written back, so the bad value does not return at the next start.
    // The default of -100 tells a missing key from every valid position.
    EXPECT_EQ(Store().GetInt("QuickLevelIndex", -100), c.opened);
    const bool warned = std::any_of(log.Lines().begin(), log.Lines().end(), [](const auto& l) {
      return l.rfind("LevelController: warning: stored ", 0) == 0;
    });
    EXPECT_EQ(warned, c.warned);
  }
}

TEST_F(Catalogue, AStoredRewardCountAtTheIntLimitDoesNotWrap) {
  for (const int stored : {INT_MAX, INT_MIN, -1}) {
    SCOPED_TRACE(stored);
    Scene::Get().Clear();
    Store().DeleteAll();
    ResetGameState();
    Store().SetInt("levelNumber", 5);
    Store().SetInt("VideoOffset", stored);
    LevelController* lc = Start();
    // Without a video no reward level can come up, which would set the count back to 0 and hide
    // the sum under test.
    AdsController::isVideoAvailable = false;
    lc->ShowLevel(0, false);
    Scene::Get().Destroy(Current()->Object());
    lc->ShowNextLevel();
    const int after = Store().GetInt("VideoOffset", -100);
    EXPECT_GE(after, 1);
    // A stored count above the cap is cut to it before the one transition adds 1, so the sum
    // cannot overflow; a negative count must still end at 1 or more.
    EXPECT_LE(after, LevelController::kVideoOffsetCap + 1);
  }
}

// A run through every level keeps only the template of the level on show: the one before leaves
// the cache when the next is shown, and comes back from its file when it is played again.
TEST_F(Catalogue, OnlyTheLevelOnShowKeepsItsTemplateInMemory) {
  Store().SetInt("levelNumber", 5);
  LevelController* lc = Start();
  const std::string first = lc->levelBehaviourList[0].Prefab();
  const std::string second = lc->levelBehaviourList[1].Prefab();
  // If both positions shared a file, the checks below would ask for it to be cached and dropped at
  // once.
  ASSERT_NE(first, second);
  lc->ShowLevel(0, false);
  Frames(1);
  EXPECT_TRUE(Resources::IsCached(first));
  lc->ShowLevel(0, false);  // played again: kept
  EXPECT_TRUE(Resources::IsCached(first));
  lc->ShowLevel(1, false);
  Frames(1);
  EXPECT_FALSE(Resources::IsCached(first));
  EXPECT_TRUE(Resources::IsCached(second));
  lc->ShowLevel(0, false);
  Frames(1);
  ASSERT_NE(Current(), nullptr);
  EXPECT_EQ(Current()->Object()->Name(), lc->levelBehaviourList[0]->Object()->Name());
  EXPECT_FALSE(Resources::IsCached(second));
}

TEST_F(Catalogue, AfterTheLastLevelTheSelectionOpens) {
  Store().SetInt("levelNumber", 5);
  LevelController* lc = Start();
  lc->ShowLevel(4, false);
  CompleteAndWait();
  Log::Capture log;
  Tap("VictoryPanel");  // not a button: nothing happens
  // Position 4 is the last of five, so there is no next level and the selection panel opens
  // instead.
  lc->ShowNextLevel();
  Frames(1);
  EXPECT_TRUE(log.Has("LevelOver"));
  EXPECT_NE(Find("[UI]/LevelSelectPanel"), nullptr);
}

TEST_F(Catalogue, TheRewardLevelComesEveryThirdOrFifthTransitionAndOnlyWithAVideo) {
  struct Case {
    int keys;
    bool video;
    int rewardAt;  // transition that shows the reward level, 0 for none within four
  };
  // With 0 or 1 keys the reward level is due at the third transition, with 2 or 7 at the fifth,
  // and without a video not at all.
  for (const Case c : {Case{0, true, 3}, Case{1, true, 3}, Case{2, true, 5}, Case{7, true, 5},
                       Case{0, false, 0}}) {
    SCOPED_TRACE(::testing::Message() << c.keys << " keys, video " << c.video);
    Scene::Get().Clear();
    Store().DeleteAll();
    ResetGameState();
    Store().SetInt("levelNumber", 5);
    LevelController* lc = Start();
    CoinManager::coin(c.keys);
    AdsController::isVideoAvailable = c.video;
    lc->ShowLevel(0, false);
    int rewardAt = 0;
    for (int t = 1; t <= 5 && !rewardAt; ++t) {
      // Removing the level directly skips the victory sequence, so each round is one bare
      // transition.
      Scene::Get().Destroy(Current()->Object());
      lc->ShowNextLevel();
      Frames(1);
      // From position 0 the fourth transition reaches the last level, so the fifth has no ordinary
      // level to show and Current() may be null.
      if (Current() && Current()->isRewardLevel) rewardAt = t;
    }
    EXPECT_EQ(rewardAt, c.rewardAt);
    if (rewardAt) {
      // Showing the reward level starts the count over. Without a video the five transitions
      // simply add up to 5.
      EXPECT_EQ(Store().GetInt("VideoOffset", -1), 0);
      EXPECT_EQ(TextOf("LR/Title"), "Bonus");
    } else {
      EXPECT_EQ(Store().GetInt("VideoOffset", -1), 5)
          << "it keeps growing while no video can be shown";
    }
  }
}

TEST_F(Catalogue, AfterTheRewardLevelPlayGoesOnFromTheLevelBeforeIt) {
  Store().SetInt("levelNumber", 5);
  // Two transitions already counted make the next one the third, so the reward level comes
  // straight after position 1.
  Store().SetInt("VideoOffset", 2);
  LevelController* lc = Start();
  AdsController::isVideoAvailable = true;
  lc->ShowLevel(1, false);
  CompleteAndWait();
  lc->ShowNextLevel();
  Frames(1);
  ASSERT_TRUE(Current() && Current()->isRewardLevel);
  CompleteAndWait();
  lc->ShowNextLevel();
  Frames(1);
  ASSERT_NE(Current(), nullptr);
  // Position 1 holds number 2, so play resumes with number 3: the reward level takes no place in
  // the order. Its showing set the count to 0, and leaving it counts as 1.
  EXPECT_EQ(Current()->number, 3);
  EXPECT_EQ(Store().GetInt("VideoOffset", -1), 1);
}

TEST_F(Catalogue, AnInterstitialFollowsLevelFourButNotLevelThree) {
  Store().SetInt("levelNumber", 5);
  LevelController* lc = Start();
  // Detects a request by its running delay handler, so it is true only during the second after the
  // request and has to be asked in time.
  auto interstitialAsked = [] {
    // The ad wrapper tests for an interstitial one second after it was asked for one.
    SceneObject* ads = Find("OrvantaAdvertesment");
    auto* h = ads ? ads->GetComponent<DelayEventHandler>() : nullptr;
    return h && h->start;
  };
  for (const auto& [position, asked] : {std::pair{2, false}, std::pair{3, true}}) {
    SCOPED_TRACE(position + 1);
    lc->ShowLevel(position, false);
    Current()->LevelComplete();
    // 1.9 s and then 0.2 s more bracket the two-second mark, so the request is shown to come
    // neither early nor late.
    Seconds(1.9f);
    EXPECT_FALSE(interstitialAsked()) << "nothing before the two seconds are over";
    Seconds(0.2f);
    EXPECT_EQ(interstitialAsked(), asked);
    // Outlasts the one-second delay, so a handler still running could not be mistaken for the next
    // case's request.
    Seconds(1.5f);
  }
}

TEST_F(Catalogue, ASecondCompletionIsIgnored) {
  LevelController* lc = Start();
  lc->ShowLevel(0, false);
  Log::Capture log;
  Current()->LevelComplete();
  // Called in the same frame, before any of the victory sequence has run, so the level itself must
  // remember that it is complete.
  Current()->LevelComplete();
  Frames(1);
  EXPECT_EQ(log.Count("AudioManager:PlaySFXsuccess"), 1u);
  EXPECT_EQ(log.Count("LevelCompleted"), 1u);
}

TEST_F(Catalogue, TheLevelTimerRunsOnlyWhileALevelIsPlayed) {
  LevelController* lc = Start();
  Seconds(1);
  EXPECT_EQ(GameController::leveltimer, 0.f);
  lc->ShowLevel(0, false);
  Seconds(1);
  const float played = GameController::leveltimer;
  EXPECT_NEAR(played, 1.f, 0.05f);
  CompleteAndWait();
  Seconds(3);
  // Compared exactly: a single frame counted during the victory sequence or the three seconds
  // after it would show.
  EXPECT_EQ(GameController::leveltimer, played) << "it stands still between levels";
  lc->ShowNextLevel();
  // Checked before any frame runs, so the reset must happen inside ShowNextLevel.
  EXPECT_EQ(GameController::leveltimer, 0.f);
  Seconds(0.5f);
  EXPECT_NEAR(GameController::leveltimer, 0.5f, 0.05f);
}

// Numbers out of order: the templates are played by number, equal numbers in editor order.
TEST_F(Catalogue, TemplatesAreSortedStablyByTheirNumbers) {
  // Set before the scene loads because the controller sorts as it starts. L1 and L3 have number 1,
  // L0 and L2 number 2; equal numbers keep their listed order, giving ids 1, 3, 0, 2.
  LevelController::levelNumbers = {2, 1, 2, 1};
  LoadText(R"(<Scene><Object name="Main">
    <Object name="GoManager"><GoManager/>
      <Object name="LevelController"><LevelController
        levelBehaviourList="prefab:levels/L0;prefab:levels/L1;prefab:levels/L2;prefab:levels/L3"/></Object>
    </Object></Object></Scene>)");
  Frames(1);
  LevelController* lc = GoManager::GetController<LevelController>();
  std::vector<int> ids;
  for (const auto& l : lc->levelBehaviourList) ids.push_back(l->id);
  EXPECT_EQ(ids, (std::vector<int>{1, 3, 0, 2}));
  EXPECT_EQ(lc->levelDataList[2].number, 2) << "records stay indexed by id";
}

TEST_F(Catalogue, FewerLevelTextsThanTemplatesStopsTheStartNamingBothCounts) {
  LevelController::levelNumbers = {1, 2};
  LoadText(R"(<Scene><Object name="Main">
    <Object name="GoManager"><GoManager/>
      <Object name="LevelController"><LevelController
        levelBehaviourList="prefab:levels/L0;prefab:levels/L1;prefab:levels/L2"/></Object>
    </Object></Object></Scene>)");
  Frames(1);
  EXPECT_NE(GameEntryBase::StartError().find("list 2 levels but there are 3 level templates"),
            std::string::npos)
      << GameEntryBase::StartError();
  // The start stops before anything is saved, so a mismatched catalogue leaves no level list
  // behind.
  EXPECT_FALSE(SettingsStore::Get().HasKey(KeyStr::LevelDataJsonKey));
}

TEST_F(Catalogue, StartReadsNoLevelFileAndShowingALevelReadsOnlyThatOne) {
  LevelController* lc = Start();
  ASSERT_EQ(lc->LevelCount(), 5);
  // The dot asks the lazy entry itself for its state and path; going through the arrow would need
  // the template.
  for (const auto& l : lc->levelBehaviourList)
    EXPECT_FALSE(l.IsLoaded()) << l.Prefab() << " was read at start";
  EXPECT_FALSE(lc->videoLevel.IsLoaded());
  lc->ShowLevel(2, false);
  ASSERT_NE(Current(), nullptr);
  EXPECT_EQ(Current()->id, lc->LevelIdAt(2));
  EXPECT_EQ(Current()->number, 3);
  for (int i = 0; i < lc->LevelCount(); ++i)
    EXPECT_EQ(lc->levelBehaviourList[static_cast<size_t>(i)].IsLoaded(), i == 2) << i;
}

TEST_F(Catalogue, AMisspeltLevelIsStillALoadErrorNamingFileAndLine) {
  SceneFile::Roots roots;
  std::string error;
  EXPECT_FALSE(SceneFile::Parse(R"(<Scene><Object name="Main">
    <Object name="LevelController"><LevelController
      levelBehaviourList="prefab:levels/L0;prefab:levels/Nope"/></Object></Object></Scene>)",
                                "catalogue.xml", roots, error));
  EXPECT_NE(error.find("catalogue.xml:2"), std::string::npos) << error;
  EXPECT_NE(error.find("levels/Nope"), std::string::npos) << error;
}

TEST_F(Catalogue, ABrokenLevelFileIsReportedWhenShownAndThePlayerCarriesOn) {
  LevelController* lc = Start();
  // Swapped in after the start: the file exists but its content cannot be loaded, a fault that
  // comes to light only when the level is shown.
  lc->levelBehaviourList[1] = LazyTemplate<LevelBehaviour>(std::string("levels/LBroken"));
  Log::Capture log;
  EXPECT_FALSE(lc->ShowLevel(1, false)) << "the caller keeps its screen";
  EXPECT_EQ(Current(), nullptr);
  const auto& lines = log.Lines();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
    return l.find("LBroken.xml:3") != std::string::npos &&
           l.find("NoSuchAction") != std::string::npos;
  })) << "the reason names the level file, its line and the unknown type";
  // The failed attempt must leave the controller usable, so another position is opened on the same
  // instance without a restart.
  lc->ShowLevel(0, false);
  EXPECT_NE(Current(), nullptr) << "the other levels still play";
}

}  // namespace
}  // namespace brimble::testing
