// The key balance and the gift's counters as another program or a damaged file may leave them in
// the store: negative, past the int range, not a number at all, or of a kind the game never
// writes. Each is taken in a safe form or ignored with a warning; none crashes or wraps.
#include <sqlite3.h>

#include <climits>
#include <cstdio>
#include <utility>

#include "game/economy/GiftManager.h"
#include "tests/game/economy_fixture.h"

namespace brimble::testing {
namespace {

constexpr const char* kGiftScene = R"(<Scene><Object name="Main">
  <Object name="GoManager"><GoManager/>
    <Object name="Gift"><GiftManager timerTxts="/Main/[UI]/Label"/></Object>
  </Object>
  <Object name="[UI]"><Canvas/><Object name="Label"><Text/></Object></Object>
</Object>
<Object name="[Scenes]"><Object name="UI_Camera"><UiCamera/></Object></Object></Scene>)";

class TamperedCounters : public EconomyWorld {
 protected:
  void TearDown() override {
    GiftManager::OnCountDownCompleteEvent.clear();
    EconomyWorld::TearDown();
  }
  // Puts `sql` (an SQL value: 5000000000, 'text', x'00ff', NULL, ...) under `key` in the store's
  // file behind the game's back, then opens the store again as the next start would.
  void Tamper(const std::string& key, const std::string& sql) {
    const auto file = SettingsStore::Get().File();
    SettingsStore::Get().Close();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    const std::string stmt =
        "INSERT OR REPLACE INTO settings(key, value) VALUES('" + key + "', " + sql + ")";
    char* err = nullptr;
    const int rc = sqlite3_exec(db, stmt.c_str(), nullptr, nullptr, &err);
    const std::string message = err ? err : "";
    sqlite3_free(err);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
    ASSERT_TRUE(SettingsStore::Get().Open(file.parent_path()));
    CoinManager::firstget = true;  // a new start reads the balance again
  }
  // The gift label as (its parts, seconds left): "READY!" is (1, 0), "29:59" (2, 1799) and
  // "00:29:59" (3, 1799). A label a frame into its countdown matches the whole wait.
  static std::pair<int, int> Countdown(const std::string& label) {
    int h = 0, m = 0, s = 0;
    if (std::sscanf(label.c_str(), "%d:%d:%d", &h, &m, &s) == 3) return {3, h * 3600 + m * 60 + s};
    if (std::sscanf(label.c_str(), "%d:%d", &m, &s) == 2) return {2, m * 60 + s};
    return {1, label == "READY!" ? 0 : -1};
  }
  static bool Warned(const Log::Capture& log, std::string_view module, std::string_view part) {
    for (const std::string& l : log.Lines())
      if (l.find(std::string(module) + ": warning: ") == 0 && l.find(part) != std::string::npos)
        return true;
    return false;
  }
};

struct Stored {
  const char* sql;      // the value as the file holds it
  int taken;            // what the game takes it as
  const char* warning;  // part of the warning it gives; empty: none
  const char* module;   // who warns: the store for kinds it cannot hold, else the reader
};

TEST_F(TamperedCounters, AStoredKeyBalanceIsTakenSafelyAndKeptAsAnInt) {
  const Stored cases[] = {
      {"12", 12, "", ""},
      {"0", 0, "", ""},
      {"2147483647", INT_MAX, "", ""},
      {"-5", 0, "is -5, outside 0..2147483647; taken as 0", "CoinManager"},
      {"-2147483648", 0, "outside 0..", "CoinManager"},
      {"5000000000", 0, "holds an integer beyond 32 bits", "settings"},
      {"-5000000000", 0, "holds an integer beyond 32 bits", "settings"},
      {"'17'", 17, "is the text \"17\", not an integer; taken as 17", "CoinManager"},
      {"' 17'", 0, "not a whole number; taken as 0", "CoinManager"},
      {"'-3'", 0, "outside 0..", "CoinManager"},
      {"'99999999999999999999'", 0, "past the int range; taken as 0", "CoinManager"},
      {"'lots'", 0, "is the text \"lots\", not a whole number; taken as 0", "CoinManager"},
      {"''", 0, "not a whole number", "CoinManager"},
      {"7.9", 7, "is the float 7.9", "CoinManager"},
      {"-0.5", 0, "taken as 0", "CoinManager"},
      {"1e30", 0, "no whole number an int holds; taken as 0", "CoinManager"},
      {"3e9", 0, "no whole number an int holds", "CoinManager"},
      {"NULL", 0, "is the float nan", "CoinManager"},  // how the store keeps a NaN
      {"x'0c00'", 0, "holds a blob", "settings"},
  };
  for (const Stored& c : cases) {
    SCOPED_TRACE(c.sql);
    Log::Capture log;  // from the store's opening on: it warns of kinds it cannot hold
    Tamper("coin", c.sql);
    EXPECT_EQ(CoinManager::coin(), c.taken);
    if (*c.warning)
      EXPECT_TRUE(Warned(log, c.module, c.warning)) << ::testing::PrintToString(log.Lines());
    else
      EXPECT_TRUE(log.Lines().empty()) << ::testing::PrintToString(log.Lines());
    // Taken once, the balance is the game's own again: an int in the store that neither wraps
    // past the top nor loses a key earned on top of it.
    EXPECT_EQ(SettingsStore::Get().Find("coin")->index(), 0u) << "stored back as an int";
    CoinManager::AddCoin(1);
    EXPECT_EQ(CoinManager::coin(), c.taken == INT_MAX ? INT_MAX : c.taken + 1);
    EXPECT_EQ(SettingsStore::Get().GetInt("coin", -1), CoinManager::coin());
  }
}

TEST_F(TamperedCounters, TheGiftsCountersAreTakenSafely) {
  struct Case {
    const char* key;
    const char* sql;
    const char* label;    // the gift button's label after the start
    const char* warning;  // part of the warning; empty: none
  } cases[] = {
      // Gifts taken: the count picks the wait after the last one (its start is now).
      {"CountDownTargetNum", "2", "02:00:00", ""},
      // A negative count has its own row in the table of waits: the longest.
      {"CountDownTargetNum", "-1", "08:00:00", ""},
      {"CountDownTargetNum", "-2147483648", "08:00:00", ""},
      {"CountDownTargetNum", "2147483647", "08:00:00", ""},
      {"CountDownTargetNum", "99999999999", "30:00", "holds an integer beyond 32 bits"},
      {"CountDownTargetNum", "'3'", "04:00:00", "is the text \"3\", not an integer; taken as 3"},
      {"CountDownTargetNum", "'three'", "30:00", "not a whole number; taken as 0"},
      {"CountDownTargetNum", "2.5", "02:00:00", "is the float 2.5"},
      {"CountDownTargetNum", "x'ff'", "30:00", "holds a blob"},
      // Whether the gift is ready: only 0 and 1 mean anything, anything else is a fresh gift.
      {"GiftReadyNum", "5", "READY!", "is 5, outside 0..1; taken as 1"},
      {"GiftReadyNum", "-1", "READY!", "outside 0..1"},
      {"GiftReadyNum", "'0'", "30:00", "is the text \"0\", not an integer; taken as 0"},
      {"GiftReadyNum", "'ready'", "READY!", "not a whole number; taken as 1"},
      {"GiftReadyNum", "NULL", "READY!", "is the float nan"},
      {"ShowHour", "7", "30:00", "is 7, outside 0..1; taken as 0"},
      {"ShowHour", "'1'", "00:30:00", "is the text \"1\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + c.sql);
    LocalClock::SetStart({2024, 7, 1, 9, 0, 0});  // each start at the same moment
    SettingsStore::Get().DeleteAll();
    SettingsStore::Get().SetInt("GiftReadyNum", 0);
    SettingsStore::Get().SetString("LastCountDownTicks", std::to_string(LocalClock::NowTicks()));
    Log::Capture log;
    Tamper(c.key, c.sql);
    Scene::Get().Clear();
    LoadText(kGiftScene);
    Frames(1);
    const auto [parts, left] = Countdown(TextOf("Label"));
    const auto [wantParts, want] = Countdown(c.label);
    EXPECT_EQ(parts, wantParts) << TextOf("Label");
    EXPECT_NEAR(left, want, 1) << TextOf("Label");
    if (*c.warning)
      EXPECT_TRUE(
          Warned(log, std::string_view(c.warning).find("holds") == 0 ? "settings" : "GiftManager",
                 c.warning))
          << ::testing::PrintToString(log.Lines());
    else
      EXPECT_TRUE(log.Lines().empty()) << ::testing::PrintToString(log.Lines());
  }
}

TEST_F(TamperedCounters, TakingAGiftAfterAHugeCountNeitherWrapsNorShortensTheWait) {
  LocalClock::SetStart({2024, 7, 1, 9, 0, 0});
  struct Case {
    const char* sql;
    int next;  // the count stored by the take
  } cases[] = {{"2147483647", 101}, {"'2147483647'", 101}, {"-7", -6}, {"-2147483648", INT_MIN + 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql);
    SettingsStore::Get().DeleteAll();
    Tamper("CountDownTargetNum", c.sql);
    Scene::Get().Clear();
    LoadText(kGiftScene);
    Frames(1);
    ASSERT_EQ(TextOf("Label"), "READY!");
    Find("Gift")->GetComponent<GiftManager>()->OnGiftBtnClick();
    EXPECT_EQ(SettingsStore::Get().GetInt("CountDownTargetNum", 0), c.next);
    EXPECT_NEAR(Countdown(TextOf("Label")).second, 28800, 1) << "still the longest wait";
  }
}

}  // namespace
}  // namespace brimble::testing
