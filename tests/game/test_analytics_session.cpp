// A played session of the shipped game leaves its analytics in analytics.jsonl: entering,
// completing and unlocking levels, and a level skipped by a rewarded video that plays through the
// house-ad overlay with the music paused.
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/platform/plugins/DesktopAdNetwork.h"
#include "game/audio/BGMManager.h"
#include "game/level/LevelBehaviour.h"
#include "game/services/EventLog.h"
#include "tests/game/test_framework_fixture.h"

namespace brimble::testing {
namespace {

class AnalyticsSession : public GameWorld {
 protected:
  void SetUp() override {
    GameWorld::SetUp();
    DesktopAdNetwork::Reset();
    Log::SetStderr(false);
  }
  void TearDown() override {
    Log::SetStderr(true);
    DesktopAdNetwork::Reset();
    GameWorld::TearDown();
  }
  std::vector<std::pair<std::string, nlohmann::ordered_json>> Events() const {
    std::vector<std::pair<std::string, nlohmann::ordered_json>> out;
    std::ifstream in(dir / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) {
      auto j = nlohmann::ordered_json::parse(line);
      out.emplace_back(j["event"].get<std::string>(), j["params"]);
    }
    return out;
  }
};

TEST_F(AnalyticsSession, SolveOneLevelThenSkipTheNextByVideo) {
  Load("scenes/Main");
  Frames(2);
  Tap("StartPanel/QStartBtn");
  Tap("Level01/Game/Num3");
  Seconds(2.1f);
  Tap("VictoryPanel/NextBtn");
  ASSERT_NE(Find("Levels/Level02"), nullptr);
  Seconds(1.f);

  // The skip offer's completion: the skip event, then the level completes as if solved.
  LevelBehaviour* level = Find("Levels/Level02")->GetComponent<LevelBehaviour>();
  ASSERT_NE(level, nullptr);
  Ref<LevelBehaviour> levelRef(level);
  AdsController::ShowVideo([levelRef] {
    EventLog::LevelSkipLogEvent("2");
    if (LevelBehaviour* l = levelRef.get()) l->LevelComplete();
  });
  Frames(2);
  EXPECT_NE(Find("[HouseAds]/Overlay"), nullptr);
  EXPECT_FALSE(BGMManager::Instance()->Object()->ActiveSelf());  // the music waits for the video
  EXPECT_TRUE(GameController::gaming);
  Seconds(DesktopAdNetwork::VideoSeconds());
  EXPECT_EQ(Find("[HouseAds]/Overlay"), nullptr);
  EXPECT_TRUE(BGMManager::Instance()->Object()->ActiveSelf());
  EXPECT_FALSE(GameController::gaming);

  const auto events = Events();
  std::vector<std::string> names;
  for (const auto& [name, params] : events) names.push_back(name + " " + params.dump());
  ASSERT_EQ(events.size(), 7u) << ::testing::PrintToString(names);
  const std::vector<std::string> expected = {
      "enter_level", "level_completed", "unlock_next_level", "enter_level",
      "skip_level",  "level_completed", "unlock_next_level"};
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(events[i].first, expected[i]) << i;
  EXPECT_EQ(events[3].second["level_number"], "2");
  EXPECT_EQ(events[4].second["level_number"], "2");
  EXPECT_EQ(events[5].second["level_number"], "2");
  EXPECT_EQ(events[6].second["oldLevel"], "2");
  EXPECT_EQ(events[6].second["newLevel"], "3");
  // The skip happened about 1 s plus the video into the level; completion reports the same clock.
  const float skipped = std::stof(events[4].second["skipped_time"].get<std::string>());
  EXPECT_GT(skipped, DesktopAdNetwork::VideoSeconds());
  EXPECT_EQ(events[4].second["skipped_time"], events[5].second["completed_time"]);
}

}  // namespace
}  // namespace brimble::testing
