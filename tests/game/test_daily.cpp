// The seven-day sign-in across launches with the clock moved: the cycle and its rewards (plain
// and doubled), a missed day, a second launch on the same day, a sign-in just after midnight, a
// date in the future, a video that never ends, and the day before a date across months, years and
// leap years.
#include <sqlite3.h>

#include <filesystem>

#include "engine/ui/Image.h"
#include "game/economy/DailyManager.h"
#include "game/economy/DailyRewardPanel.h"
#include "game/economy/DailySignUI.h"
#include "game/framework/UIManager.h"
#include "tests/game/economy_fixture.h"

namespace brimble::testing {
namespace {

constexpr const char* kScene = R"(<Scene><Object name="Main">
  <Object name="UIManager"><UIManager/></Object>
  <Object name="DailyManager"><DailyManager dailyPanel="/Main/[UI]/DailyRewardPanel"/></Object>
  <Object name="[UI]"><Canvas/>
    <Use prefab="prefabs/DailyRewardPanel"/>
    <Use prefab="prefabs/CoinPool"/>
  </Object>
</Object>
<Object name="[Scenes]"><Object name="UI_Camera"><UiCamera/></Object></Object></Scene>)";

class Daily : public EconomyWorld {
 protected:
  // Starts the game on `date` at noon and runs its first frame, when the calendar decides.
  void Launch(const std::string& date, const std::string& time = "12:00:00") {
    Scene::Get().Clear();
    DateTime t;
    ASSERT_TRUE(LocalClock::Parse(date + "T" + time, t)) << date << " " << time;
    LocalClock::SetStart(t);
    LoadText(kScene);
    Frames(1);
  }
  static bool CalendarShown() { return Find("[UI]/DailyRewardPanel") != nullptr; }
  static DailyManager* Manager() { return Find("DailyManager")->GetComponent<DailyManager>(); }
  static std::string Title() { return TextOf("DailyRewardPanel/Card/Title"); }
  // Collects today's keys with the tick (mul 1) or a finished video (mul 2); the keys gained.
  int Collect(int mul) {
    const int before = CoinManager::coin();
    if (mul == 1) {
      Tap("DailyRewardPanel/Card/SignInBtn");
    } else {
      Tap("DailyRewardPanel/Card/VideoBtn");
      AdsController::VideoReturn("");  // the plug-in reports the video watched to its end
    }
    // A stop while the keys fly must not lose them: they are stored before the first lands.
    const int stored = SettingsStore::Get().GetInt("coin");
    Seconds(1.5f);  // the keys fly in, then the calendar hides
    EXPECT_EQ(stored, CoinManager::coin());
    return CoinManager::coin() - before;
  }
};

class DailyCycle : public Daily, public ::testing::WithParamInterface<int> {};

TEST_P(DailyCycle, SevenDaysInARowGiveTheirKeysAndTheEighthStartsAgain) {
  const int mul = GetParam();
  const char* days[] = {"2024-02-25", "2024-02-26", "2024-02-27", "2024-02-28",
                        "2024-02-29", "2024-03-01", "2024-03-02", "2024-03-03"};
  const int reward[] = {1, 2, 2, 3, 3, 3, 3, 1};
  for (int k = 0; k < 8; ++k) {
    SCOPED_TRACE(days[k]);
    Launch(days[k]);
    ASSERT_TRUE(CalendarShown());
    const int day = k % 7 + 1;
    EXPECT_EQ(Title(), "DAY " + std::to_string(day));
    EXPECT_EQ(Collect(mul), reward[k] * mul);
    EXPECT_FALSE(CalendarShown());
    EXPECT_EQ(SettingsStore::Get().GetString("LastSignDay"), days[k]);
  }
  // The eighth day's sign-in cleared the first week's marks and signed day 1 of the new one.
  EXPECT_EQ(SettingsStore::Get().GetInt("Day0"), 1);
  for (int i = 1; i < 7; ++i) EXPECT_EQ(SettingsStore::Get().GetInt("Day" + std::to_string(i)), 0);
}

INSTANTIATE_TEST_SUITE_P(PlainAndVideo, DailyCycle, ::testing::Values(1, 2),
                         [](const auto& p) { return p.param == 1 ? "Plain" : "Doubled"; });

TEST_F(Daily, TheCellsShowTheWeekAsItStands) {
  Launch("2024-05-10");
  Collect(1);
  Launch("2024-05-11");
  ASSERT_TRUE(CalendarShown());
  DailyRewardPanel* panel = UIManager::GetPanel<DailyRewardPanel>();
  ASSERT_EQ(panel->dailyuis.size(), 7u);
  const char* sprites[] = {"art/ui/day_cell_got", "art/ui/day_cell_today", "art/ui/day_cell"};
  for (int i = 0; i < 7; ++i) {
    DailySignUI* cell = panel->dailyuis[static_cast<size_t>(i)].get();
    SCOPED_TRACE(i);
    EXPECT_EQ(cell->daily.index, i);
    EXPECT_EQ(cell->backImg->GetSprite().path, sprites[std::min(i, 2)]);
    EXPECT_EQ(cell->coinValueText->GetText(), "X " + std::to_string(DailyClass{i}.Reward()));
  }
  // A collected day's picture fills again over half a second on every refresh.
  Image* got = panel->dailyuis[0]->backImg.get();
  EXPECT_FLOAT_EQ(got->GetFillAmount(), 0.f);
  Seconds(0.6f);
  EXPECT_FLOAT_EQ(got->GetFillAmount(), 1.f);
}

struct Gap {
  const char* name;
  const char* next;  // the launch after signing on 2024-06-01 and 06-02
  bool shown;
  const char* title;
};

class DailyGap : public Daily, public ::testing::WithParamInterface<Gap> {};

TEST_P(DailyGap, WhatTheNextLaunchOffers) {
  const Gap& g = GetParam();
  Launch("2024-06-01");
  Collect(1);
  Launch("2024-06-02");
  Collect(1);
  Launch(g.next);
  EXPECT_EQ(CalendarShown(), g.shown);
  if (g.shown) {
    EXPECT_EQ(Title(), g.title);
  }
  EXPECT_EQ(Manager()->UpdateDailyState(), !g.shown);
}

INSTANTIATE_TEST_SUITE_P(Days, DailyGap,
                         ::testing::Values(Gap{"NextDay", "2024-06-03", true, "DAY 3"},
                                           Gap{"SameDayAgain", "2024-06-02", false, ""},
                                           Gap{"MissedADay", "2024-06-04", true, "DAY 1"},
                                           // The clock set back before the last sign-in, which now
                                           // lies in the future: a new cycle.
                                           Gap{"ClockSetBack", "2024-05-20", true, "DAY 1"},
                                           // Years either way: a new cycle, never a stale day.
                                           Gap{"YearsForward", "2031-06-03", true, "DAY 1"},
                                           Gap{"YearsBack", "1999-06-03", true, "DAY 1"}),
                         [](const auto& p) { return std::string(p.param.name); });

// A stored sign-in day that is no date (tampered, or damaged) is taken as no sign-in at all.
TEST_F(Daily, AStoredDayThatIsNoDateStartsTheCycleAgain) {
  for (const char* stored : {"yesterday", "2024-13-45", "", "9999999999-01-01"}) {
    SCOPED_TRACE(stored);
    SettingsStore::Get().SetString("LastSignDay", stored);
    Launch("2024-06-02");
    EXPECT_TRUE(CalendarShown());
    EXPECT_EQ(Title(), "DAY 1");
  }
}

TEST_F(Daily, AMissedDayClearsTheMarksAndStartsAgainAtDayOne) {
  Launch("2024-06-01");
  Collect(1);
  Launch("2024-06-03");
  EXPECT_EQ(Title(), "DAY 1");
  for (int i = 0; i < 7; ++i) EXPECT_EQ(SettingsStore::Get().GetInt("Day" + std::to_string(i)), 0);
  EXPECT_EQ(Collect(1), 1);
}

// A run started before midnight signs the day it opened on, even when the tap comes after
// midnight: the streak goes on, and the new day can be signed the next time the game starts.
TEST_F(Daily, ASignInJustAfterMidnightKeepsTheStreakAndTheNewDayToSign) {
  Launch("2024-05-10");
  Collect(1);
  Launch("2024-05-11", "23:59:50");
  ASSERT_TRUE(CalendarShown());
  EXPECT_EQ(Title(), "DAY 2");
  Seconds(15.f);
  ASSERT_EQ(DailyManager::Today(), "2024-05-12") << "the tap comes after midnight";
  EXPECT_EQ(Collect(1), 2) << "day 2's keys";
  EXPECT_EQ(SettingsStore::Get().GetString("LastSignDay"), "2024-05-11");
  EXPECT_EQ(SettingsStore::Get().GetInt("Day0"), 1);
  EXPECT_EQ(SettingsStore::Get().GetInt("Day1"), 1) << "the streak was restarted";
  Launch("2024-05-12", "00:00:30");
  ASSERT_TRUE(CalendarShown()) << "the new day can be signed";
  EXPECT_EQ(Title(), "DAY 3");
  EXPECT_EQ(Collect(1), 2);
}

TEST_F(Daily, AVideoThatNeverEndsSignsNothingAndKeepsBothButtons) {
  Launch("2024-06-01");
  Tap("DailyRewardPanel/Card/VideoBtn");
  Seconds(2);
  EXPECT_TRUE(CalendarShown());
  EXPECT_FALSE(SettingsStore::Get().HasKey("LastSignDay"));
  EXPECT_TRUE(Find("DailyRewardPanel/Card/SignInBtn")->GetComponent<Button>()->IsInteractable());
  EXPECT_TRUE(Find("DailyRewardPanel/Card/VideoBtn")->GetComponent<Button>()->IsInteractable());
  // Once signed, both buttons are shut while the keys fly: a second tap gives nothing more.
  Tap("DailyRewardPanel/Card/SignInBtn");
  EXPECT_FALSE(Find("DailyRewardPanel/Card/SignInBtn")->GetComponent<Button>()->IsInteractable());
  EXPECT_FALSE(Find("DailyRewardPanel/Card/VideoBtn")->GetComponent<Button>()->IsInteractable());
  Tap("DailyRewardPanel/Card/SignInBtn");
  Tap("DailyRewardPanel/Card/VideoBtn");
  AdsController::VideoReturn("");  // the earlier, unfinished video's action, had it ended late
  Seconds(1.5f);
  EXPECT_FALSE(CalendarShown());
  EXPECT_EQ(CoinManager::coin(), 1);
}

// Signed on a day, started once with the clock two days back (a new cycle clears the marks) and
// left at the calendar, then started on the day again: the calendar must not open with a tick
// that gives nothing, which would keep the player out of the game until midnight.
TEST_F(Daily, AStartWithTheClockSetBackLeavesNoCalendarThatCannotBeClosed) {
  Launch("2024-06-10");
  Collect(1);
  Launch("2024-06-08");
  ASSERT_TRUE(CalendarShown());  // quit here, without signing
  Launch("2024-06-10");
  if (CalendarShown()) {
    EXPECT_GT(Collect(1), 0) << "the calendar opened but gave nothing";
  }
  EXPECT_FALSE(CalendarShown());
}

// Every state of what the calendar reads (the last sign-in day and the seven marks, tampered
// ones too): the calendar either opens and its tick gives the keys and closes it, or it does not
// open.
TEST_F(Daily, WhateverIsStoredTheCalendarEitherGivesTheKeysOrStaysShut) {
  const char* today = "2024-06-10";
  const std::vector<std::string> lastDays = {"<none>",     "2024-06-10", "2024-06-09", "2024-06-08",
                                             "2024-06-11", "2031-01-01", "garbage"};
  std::vector<std::vector<int>> marks;
  for (int k = 0; k <= 7; ++k) {  // the first k days marked, as signing leaves them
    std::vector<int> m(7, 0);
    for (int i = 0; i < k; ++i) m[static_cast<size_t>(i)] = 1;
    marks.push_back(m);
  }
  marks.push_back({0, 1, 0, 1, 0, 0, 0});  // holes
  marks.push_back({2, 2, 2, 2, 2, 2, 2});  // values the game never writes
  marks.push_back({-1, 1, 1, 0, 0, 0, 0});
  for (const std::string& last : lastDays) {
    for (const auto& m : marks) {
      SCOPED_TRACE(last + " " + ::testing::PrintToString(m));
      SettingsStore::Get().DeleteAll();
      ResetGameState();
      if (last != "<none>") SettingsStore::Get().SetString("LastSignDay", last);
      for (int i = 0; i < 7; ++i)
        SettingsStore::Get().SetInt("Day" + std::to_string(i), m[static_cast<size_t>(i)]);
      Launch(today);
      if (!CalendarShown()) {
        EXPECT_EQ(SettingsStore::Get().GetString("LastSignDay"), last);
        continue;
      }
      EXPECT_GT(Collect(1), 0);
      EXPECT_FALSE(CalendarShown());
      EXPECT_EQ(SettingsStore::Get().GetString("LastSignDay"), today);
    }
  }
}

// The day's keys and its mark reach the store file in one write: after every write the file
// holds both or neither, so a kill between two writes never gives the keys twice or loses them.
TEST_F(Daily, TheKeysAndTheDaysMarkReachTheFileTogether) {
  Launch("2024-07-01");
  const std::filesystem::path file = SettingsStore::Get().File();
  ASSERT_FALSE(file.empty());
  std::vector<std::string> states;  // "coin Day0 LastSignDay" as the file holds them
  SettingsStore::Get().OnWritten([&](unsigned long long) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    std::string state;
    for (const char* key : {"coin", "Day0", "LastSignDay"}) {
      sqlite3_stmt* st = nullptr;
      sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = ?1", -1, &st, nullptr);
      sqlite3_bind_text(st, 1, key, -1, SQLITE_STATIC);
      const bool row = sqlite3_step(st) == SQLITE_ROW;
      state += std::string(row ? reinterpret_cast<const char*>(sqlite3_column_text(st, 0)) : "-") + " ";
      sqlite3_finalize(st);
    }
    sqlite3_close(db);
    states.push_back(state);
  });
  EXPECT_EQ(Collect(1), 1);
  SettingsStore::Get().OnWritten(nullptr);
  ASSERT_FALSE(states.empty());
  for (const std::string& st : states) {
    const bool before = (st.rfind("- ", 0) == 0 || st.rfind("0 ", 0) == 0) &&
                        st.find(" 1 ") == std::string::npos && st.find("2024-07-01") == std::string::npos;
    EXPECT_TRUE(before || st == "1 1 2024-07-01 ") << "the file held " << st;
  }
  EXPECT_EQ(states.back(), "1 1 2024-07-01 ");
}

TEST(DailyDates, TheDayBefore) {
  for (auto [date, before] :
       std::vector<std::pair<std::string, std::string>>{{"2024-03-01", "2024-02-29"},
                                                        {"2023-03-01", "2023-02-28"},
                                                        {"2100-03-01", "2100-02-28"},
                                                        {"2000-03-01", "2000-02-29"},
                                                        {"2024-01-01", "2023-12-31"},
                                                        {"2024-05-01", "2024-04-30"},
                                                        {"2024-08-01", "2024-07-31"},
                                                        {"2024-10-01", "2024-09-30"},
                                                        {"2024-12-10", "2024-12-09"}})
    EXPECT_EQ(DailyManager::DayBefore(date), before) << date;
}

}  // namespace
}  // namespace brimble::testing
