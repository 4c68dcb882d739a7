// The free gift across launches with the clock moved: a fresh install's ready gift, the growing
// countdowns and their labels, a countdown that ends while the game is closed, taps during a
// countdown, the clock set forward and back, a damaged stored start, and the keys a gift gives.
#include <cstdio>

#include "engine/anim/Animator.h"
#include "game/economy/GiftManager.h"
#include "game/framework/AnimExtend.h"
#include "tests/game/economy_fixture.h"

namespace brimble::testing {
namespace {

constexpr const char* kScene = R"(<Scene><Object name="Main">
  <Object name="UIManager"><UIManager/></Object>
  <Object name="GoManager"><GoManager/>
    <Object name="Gift"><GiftManager glide="/Main/[UI]/GiftBtn/Icon" timerTxts="/Main/[UI]/GiftBtn/Label"/></Object>
  </Object>
  <Object name="[UI]"><Canvas/>
    <Object name="GiftBtn" rect="size=190,190"><Image/>
      <Button><onClick><Call object="/Main/GoManager/Gift" method="GiftManager.OnGiftBtnClick"/></onClick></Button>
      <GiftReward keys="2"/>
      <Object name="Icon"><Image/>
        <Animator><clips><Item value="Glide loop: rot 0:0 0.5:10 1:0"/><Item value="Rest: rot 0:0"/></clips></Animator>
      </Object>
      <Object name="Label"><Text/></Object>
    </Object>
    <Use prefab="prefabs/CoinPool"/>
  </Object>
</Object>
<Object name="[Scenes]"><Object name="UI_Camera"><UiCamera/></Object></Object></Scene>)";

class Gift : public EconomyWorld {
 protected:
  void SetUp() override {
    EconomyWorld::SetUp();
    GiftManager::OnCountDownCompleteEvent.clear();
    LocalClock::SetStart({2024, 7, 1, 9, 0, 0});
  }
  void TearDown() override {
    GiftManager::OnCountDownCompleteEvent.clear();
    GiftManager::OnGiftBtnClickEvent = nullptr;
    EconomyWorld::TearDown();
  }
  void Launch() {
    Scene::Get().Clear();
    LoadText(kScene);
    Frames(1);
  }
  // Moves the device clock by `s` whole seconds (either way), then lets the loop's next pass run.
  static void Advance(int64_t s) {
    LocalClock::SetStart(LocalClock::FromSeconds(LocalClock::NowSeconds() + s));
    Seconds(1.05f);
  }
  static std::string Label() { return TextOf("GiftBtn/Label"); }
  // The countdown label read back as seconds ("mm:ss" or "hh:mm:ss"); -1 for anything else.
  static int Left() {
    int h = 0, m = 0, sec = 0;
    const std::string l = Label();
    if (std::sscanf(l.c_str(), "%d:%d:%d", &h, &m, &sec) == 3) return h * 3600 + m * 60 + sec;
    if (std::sscanf(l.c_str(), "%d:%d", &m, &sec) == 2) return m * 60 + sec;
    return -1;
  }
  static GiftManager* Manager() { return Find("Gift")->GetComponent<GiftManager>(); }
  static std::string Playing() {
    const AnimationClip* c =
        AnimExtend::GetPlayingClip(Find("GiftBtn/Icon")->GetComponent<Animator>());
    return c ? c->name : "";
  }
  // Takes the gift and lets its keys fly in; the keys gained.
  int Take() {
    const int before = CoinManager::coin();
    Tap("GiftBtn");
    const int stored = SettingsStore::Get().GetInt("coin");  // kept if the game stops mid-flight
    Seconds(1.5f);
    EXPECT_EQ(stored, CoinManager::coin());
    return CoinManager::coin() - before;
  }
};

TEST_F(Gift, AFreshInstallHasTheGiftReadyAndTheFirstTakeStartsHalfAnHour) {
  const int64_t before = LocalClock::NowTicks();
  Launch();
  SettingsStore& s = SettingsStore::Get();
  const int64_t stored = std::stoll(s.GetString("LastCountDownTicks"));
  EXPECT_GE(stored, before);
  EXPECT_LE(stored, LocalClock::NowTicks());
  EXPECT_EQ(Label(), "READY!");
  EXPECT_EQ(Playing(), "Glide");

  Log::Capture log;
  EXPECT_EQ(Take(), 2);
  EXPECT_TRUE(log.Has("count down number: 1"));
  EXPECT_EQ(s.GetInt("GiftReadyNum", -1), 0);
  EXPECT_EQ(s.GetInt("CountDownTargetNum"), 1);
  EXPECT_EQ(Playing(), "Rest");
  EXPECT_EQ(Label(), "29:59");  // 1.5 s after the take
  Advance(60);
  EXPECT_EQ(Label(), "28:58");
}

struct Step {
  int taken;          // gifts taken before this one
  const char* first;  // the label as the countdown starts
  int64_t seconds;
};

TEST_F(Gift, EachGiftStartsALongerCountdownAndHoursStayShownFromTwoHoursOn) {
  int ended = 0;
  GiftManager::SubscribeCountDownComplete(this, [&] { ++ended; });
  Launch();
  for (const Step& st :
       {Step{0, "30:00", 1800}, Step{1, "02:00:00", 7200}, Step{2, "04:00:00", 14400},
        Step{3, "08:00:00", 28800}, Step{4, "08:00:00", 28800}}) {
    SCOPED_TRACE(st.taken);
    ASSERT_EQ(Label(), "READY!");
    Tap("GiftBtn");
    EXPECT_EQ(Label(), st.first);
    EXPECT_EQ(Manager()->currentTargetSeconds, st.seconds);
    Advance(st.seconds - 10);
    EXPECT_NE(Label(), "READY!");
    Advance(10);
    EXPECT_EQ(Label(), "READY!");
    EXPECT_EQ(SettingsStore::Get().GetInt("GiftReadyNum"), 1);
  }
  EXPECT_EQ(SettingsStore::Get().GetInt("ShowHour"), 1);
  EXPECT_TRUE(Manager()->showHour);
  EXPECT_EQ(ended, 5);  // one end per countdown, none for the first start's ready phase
}

TEST_F(Gift, TheLabelCutsEachPartToWholeUnits) {
  Launch();
  GiftManager* g = Manager();
  g->isGiftReady = false;
  struct Case {
    bool showHour;
    double left;
    const char* label;
  };
  for (const Case& c :
       {Case{false, 1799.6, "29:59"}, Case{false, 1800, "30:00"}, Case{false, 59.9994, "00:59"},
        Case{false, 59.9996, "01:00"}, Case{false, 0.2, "00:00"}, Case{true, 7200, "02:00:00"},
        Case{true, 3661.5, "01:01:01"}, Case{true, 59, "00:00:59"}, Case{false, -3, "00:00"}}) {
    g->showHour = c.showHour;
    g->UpdateTimer(c.left);
    EXPECT_EQ(Label(), c.label) << c.left;
  }
}

TEST_F(Gift, ACountdownThatEndedWhileTheGameWasClosedIsReadyAtOnce) {
  Launch();
  Take();
  Advance(300);
  Scene::Get().Clear();  // the player closes the game for half an hour
  LocalClock::SetStart(LocalClock::FromSeconds(LocalClock::NowSeconds() + 1800));
  int ended = 0;
  GiftManager::SubscribeCountDownComplete(this, [&] { ++ended; });
  LoadText(kScene);
  Frames(1);
  EXPECT_EQ(Label(), "READY!");
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(SettingsStore::Get().GetInt("GiftReadyNum"), 1);
  EXPECT_EQ(Playing(), "Glide");
}

TEST_F(Gift, AReopenedGameCountsOnFromTheStoredStart) {
  Launch();
  Take();
  Scene::Get().Clear();
  LocalClock::SetStart(LocalClock::FromSeconds(LocalClock::NowSeconds() + 600));
  Launch();
  EXPECT_NEAR(Left(), 1800 - 600, 2);
}

TEST_F(Gift, ATapDuringACountdownGivesAndChangesNothing) {
  Launch();
  Take();
  Advance(100);
  const auto before = SettingsStore::Get().All();
  Log::Capture log;
  EXPECT_EQ(Take(), 0);
  EXPECT_EQ(SettingsStore::Get().All(), before);
  EXPECT_EQ(log.Count("count down number: 2"), 0u);
}

TEST_F(Gift, TheClockSetForwardShortensAndSetBackLengthensNeverPastTheFullLength) {
  Launch();
  Take();
  const int left = Left();
  Advance(600);
  EXPECT_NEAR(Left(), left - 600, 2);
  Advance(-300);
  EXPECT_NEAR(Left(), left - 300, 2);
  // Back to before the countdown began: it starts again, whole, from now, and says so.
  Log::Capture log;
  Advance(-7200);
  EXPECT_NEAR(Left(), 1800, 1);
  EXPECT_EQ(log.Lines().size(), 1u);
  EXPECT_NEAR(std::stoll(SettingsStore::Get().GetString("LastCountDownTicks")) / 1e7,
              LocalClock::NowTicks() / 1e7, 1.1);
}

// The clock moved by years: forward, the gift is ready; back, the countdown starts again whole.
// Never a negative or garbled label.
TEST_F(Gift, TheClockMovedByYearsGivesAReadyGiftOrAWholeCountdown) {
  constexpr int64_t kYear = 365LL * 24 * 3600;
  for (const int64_t move : {10 * kYear, -10 * kYear, kYear / 365 * 3, -40 * kYear}) {
    SCOPED_TRACE(move);
    SettingsStore::Get().DeleteAll();
    LocalClock::SetStart({2024, 7, 1, 9, 0, 0});
    Launch();
    Take();
    Advance(move);
    if (move > 0) {
      EXPECT_EQ(Label(), "READY!");
    } else {
      EXPECT_NEAR(Left(), 1800, 1) << Label();
    }
  }
}

TEST_F(Gift, ADamagedStartStartsTheCountdownAgainFromNow) {
  SettingsStore::Get().SetInt("GiftReadyNum", 0);
  SettingsStore::Get().SetInt("CountDownTargetNum", 1);
  SettingsStore::Get().SetString("LastCountDownTicks", "63852-garbled");
  Log::Capture log;
  Launch();
  EXPECT_EQ(Label(), "30:00");
  EXPECT_TRUE(
      log.Has("GiftManager: warning: the countdown's start \"63852-garbled\" cannot be "
              "read; it starts again from now"));
}

}  // namespace
}  // namespace brimble::testing
