// A played session of the shipped game leaves its analytics in analytics.jsonl: entering,
// completing and unlocking levels, buying hints, a level skipped by a rewarded video that plays
// through the house-ad overlay with the music paused, and a replay that unlocks nothing. Every
// line is checked whole: its local time, the event name and the parameters in order.
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>

#include "engine/core/Clock.h"
#include "engine/platform/plugins/DesktopAdNetwork.h"
#include "game/audio/BGMManager.h"
#include "game/level/LevelBehaviour.h"
#include "game/level/LevelController.h"
#include "game/services/EventLog.h"
#include "tests/game/test_framework_fixture.h"

namespace brimble::testing {
namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

struct Line {
  std::vector<std::string> keys;  // the line's own keys, in file order
  std::string time, event;
  Pairs params;
};

// What one game step should have written: its events, and the local time just before and just
// after the step (an event's time lies between them).
struct Expected {
  std::string event;
  Pairs params;
  std::string earliest, latest;
};

class AnalyticsSession : public GameWorld {
 protected:
  void SetUp() override {
    GameWorld::SetUp();
    Log::SetStderr(false);
    // Near a minute's end, so the session's lines cross from one minute into the next.
    LocalClock::SetStart({2024, 3, 5, 9, 59, 57});
  }
  void TearDown() override {
    LocalClock::UseSystemTime();
    Log::SetStderr(true);
    GameWorld::TearDown();
  }
  std::vector<Line> Lines() const {
    std::vector<Line> out;
    std::ifstream in(dir / "analytics.jsonl");
    for (std::string text; std::getline(in, text);) {
      const auto j = nlohmann::ordered_json::parse(text);
      Line l;
      for (auto it = j.begin(); it != j.end(); ++it) l.keys.push_back(it.key());
      l.time = j.value("time", "");
      l.event = j.value("event", "");
      for (auto it = j.at("params").begin(); it != j.at("params").end(); ++it)
        l.params.emplace_back(it.key(), it.value().get<std::string>());
      out.push_back(std::move(l));
    }
    return out;
  }
  static std::string Now() { return LocalClock::Format(LocalClock::Now()); }
  // Runs a game step and records the events it should write, timed around the step.
  template <class F>
  void Step(F&& step, std::vector<std::pair<std::string, Pairs>> events) {
    const std::string before = Now();
    step();
    const std::string after = Now();
    for (auto& [name, params] : events)
      expected_.push_back({name, std::move(params), before, after});
  }
  static std::string Timer() { return EventLog::TimerText(GameController::leveltimer); }
  // Taps a level's answer. The timer stops with the completion, so the line carries the solving
  // time read afterwards; a first solve also unlocks the next level.
  void Solve(const std::string& answer, const std::string& number, bool unlocks) {
    const std::string before = Now();
    Tap(answer);
    const std::string after = Now();
    ASSERT_FALSE(GameController::gaming);
    expected_.push_back({"level_completed",
                         {{"level_number", number}, {"completed_time", Timer()}},
                         before,
                         after});
    if (unlocks)
      expected_.push_back(
          {"unlock_next_level",
           {{"oldLevel", number}, {"newLevel", std::to_string(std::stoi(number) + 1)}},
           before,
           after});
  }
  std::vector<Expected> expected_;
};

TEST_F(AnalyticsSession, EveryLineOfAPlayedSessionIsExact) {
  // A player who has already collected today's keys: the sign-in calendar stays shut.
  SettingsStore::Get().SetString("LastSignDay",
                                 LocalClock::Format(LocalClock::Now()).substr(0, 10));
  SettingsStore::Get().SetInt("Day0", 1);
  Load("scenes/Main");
  Frames(2);
  auto* lc = GoManager::GetController<LevelController>();
  ASSERT_NE(lc, nullptr);

  Step([&] { Tap("StartPanel/QStartBtn"); }, {{"enter_level", {{"level_number", "1"}}}});
  Seconds(1.5f);
  TapLevel01UpToItsLastNumber();
  Solve("Level01/Game/Num8", "1", true);
  Seconds(2.1f);
  Step([&] { Tap("VictoryPanel/NextBtn"); }, {{"enter_level", {{"level_number", "2"}}}});
  ASSERT_NE(Find("Levels/Level02"), nullptr);

  // Both hints of level 2, bought in order with keys.
  CoinManager::AddCoin(2);
  LevelClass& record = lc->levelDataList[static_cast<size_t>(lc->CurrentLevelId())];
  Step([&] { EXPECT_TRUE(record.hints[0].UnLock()); },
       {{"tip_check", {{"level_number", "2"}, {"tip_number", "1"}}}});
  Seconds(0.5f);
  Step([&] { EXPECT_TRUE(record.hints[1].UnLock()); },
       {{"tip_check", {{"level_number", "2"}, {"tip_number", "2"}}}});
  EXPECT_EQ(CoinManager::coin(), 0);

  // The skip offer's completion, as the video-offer panel binds it: the skip event, then the
  // level completes as if solved.
  Ref<LevelBehaviour> level(Find("Levels/Level02")->GetComponent<LevelBehaviour>());
  const std::string beforeVideo = Now();
  AdsController::ShowVideo([level] {
    EventLog::LevelSkipLogEvent("2");
    if (LevelBehaviour* l = level.get()) l->LevelComplete();
  });
  Frames(2);
  EXPECT_NE(Find("[HouseAds]/Overlay"), nullptr);
  EXPECT_FALSE(BGMManager::Instance()->Object()->ActiveSelf());  // the music waits for the video
  EXPECT_TRUE(GameController::gaming);
  Seconds(DesktopAdNetwork::VideoSeconds());
  EXPECT_EQ(Find("[HouseAds]/Overlay"), nullptr);
  EXPECT_TRUE(BGMManager::Instance()->Object()->ActiveSelf());
  EXPECT_FALSE(GameController::gaming);
  const std::string afterVideo = Now();
  // The skip came with the video's end, after the time spent in the level before it.
  EXPECT_GT(GameController::leveltimer, DesktopAdNetwork::VideoSeconds());
  for (auto [name, params] : std::vector<std::pair<std::string, Pairs>>{
           {"skip_level", {{"level_number", "2"}, {"skipped_time", Timer()}}},
           {"level_completed", {{"level_number", "2"}, {"completed_time", Timer()}}},
           {"unlock_next_level", {{"oldLevel", "2"}, {"newLevel", "3"}}}})
    expected_.push_back({name, params, beforeVideo, afterVideo});
  Seconds(2.1f);

  // A replay of level 1 from the level selection: entered and completed, nothing unlocked.
  Tap("VictoryPanel/HomeBtn");
  Tap("StartPanel/LevelBtn");
  Step([&] { Tap("ScrollContent/Level1"); }, {{"enter_level", {{"level_number", "1"}}}});
  Seconds(0.7f);
  TapLevel01UpToItsLastNumber();
  Solve("Level01/Game/Num8", "1", false);
  Seconds(2.1f);

  const std::vector<Line> lines = Lines();
  ASSERT_EQ(lines.size(), expected_.size());
  const std::regex iso(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d)");
  for (size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(i);
    const Line& l = lines[i];
    const Expected& e = expected_[i];
    EXPECT_EQ(l.keys, (std::vector<std::string>{"time", "event", "params"}));
    EXPECT_EQ(l.event, e.event);
    EXPECT_EQ(l.params, e.params);
    EXPECT_TRUE(std::regex_match(l.time, iso)) << l.time;
    EXPECT_GE(l.time, e.earliest);
    EXPECT_LE(l.time, e.latest);
    if (i > 0) {
      EXPECT_GE(l.time, lines[i - 1].time);
    }
  }
  EXPECT_EQ(lines.front().time, "2024-03-05T09:59:57");
  EXPECT_GE(lines.back().time, "2024-03-05T10:00:00");
}

}  // namespace
}  // namespace brimble::testing
