// Analytics: each event is one line of analytics.jsonl with its name and parameters in order.
#include "game/services/EventLog.h"
#include "tests/game/test_sdk_fixture.h"

namespace brimble::test {
namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

class AnalyticsTest : public ServicesTest {};

TEST_F(AnalyticsTest, EachEventIsOneLineWithItsParametersInOrder) {
  // The level timer is static and is read when an event is sent. The completed and skipped cases
  // both expect it as 12.5, so it is set before the loop.
  GameController::leveltimer = 12.5f;
  struct Case {
    std::function<void()> send;
    const char* name;
    Pairs params;
  } cases[] = {
      {[] { EventLog::LevelEnterLogEvent("7"); }, "enter_level", {{"level_number", "7"}}},
      {[] { EventLog::LevelCompleteLogEvent("7"); },
       "level_completed",
       {{"level_number", "7"}, {"completed_time", "12.5"}}},
      {[] { EventLog::LeveUnlockLogEvent("7", "8"); },
       "unlock_next_level",
       {{"oldLevel", "7"}, {"newLevel", "8"}}},
      {[] { EventLog::LevelSkipLogEvent("7"); },
       "skip_level",
       {{"level_number", "7"}, {"skipped_time", "12.5"}}},
      {[] { EventLog::UnlockTipEvent("3", "2"); },
       "tip_check",
       {{"level_number", "3"}, {"tip_number", "2"}}},
  };
  for (const auto& c : cases) c.send();
  const auto events = Events();
  // Fatal on a mismatch, because the loop below uses one index for both lists.
  ASSERT_EQ(events.size(), std::size(cases));
  for (size_t i = 0; i < events.size(); ++i) {
    EXPECT_EQ(events[i]["event"], cases[i].name);
    EXPECT_EQ(Params(events[i]), cases[i].params) << cases[i].name;
    // Looking fields up by name says nothing about their order, so the first three keys are walked
    // in sequence and compared as a list.
    EXPECT_EQ(std::vector<std::string>({"time", "event", "params"}),
              std::vector<std::string>({events[i].begin().key(), std::next(events[i].begin()).key(),
                                        std::next(events[i].begin(), 2).key()}));
  }
}

TEST_F(AnalyticsTest, RepeatedEventsAreNotMergedAndTimersAreText) {
  EventLog::LevelEnterLogEvent("2");
  EventLog::LevelEnterLogEvent("2");
  // The zero timer must be written as "0" and 61.25 in full, without padding. Both are compared
  // with strings, so a JSON number would fail.
  GameController::leveltimer = 0.f;
  EventLog::LevelCompleteLogEvent("2");
  GameController::leveltimer = 61.25f;
  EventLog::LevelSkipLogEvent("2");
  const auto events = Events();
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0]["event"], "enter_level");
  EXPECT_EQ(events[1]["event"], "enter_level");
  EXPECT_EQ(events[2]["params"]["completed_time"], "0");
  EXPECT_EQ(events[3]["params"]["skipped_time"], "61.25");
}

TEST_F(AnalyticsTest, TheFileGrowsAcrossRunsAndSurvivesAMissingFolder) {
  EventLog::LevelEnterLogEvent("1");
  // A data folder that does not exist yet is made on the first event.
  const auto nested = dir_ / "fresh" / "deeper";
  DesktopAdNetwork::SetDataFolder(nested);
  EventLog::LevelEnterLogEvent("2");
  EXPECT_TRUE(std::filesystem::exists(nested / "analytics.jsonl"));
  DesktopAdNetwork::SetDataFolder(dir_);
  EventLog::LevelEnterLogEvent("3");
  const auto events = Events();
  // Events reads the file in dir_, which holds levels 1 and 3; level 2 went to the nested folder.
  // Coming back to a folder must append to its file: starting it afresh would leave one line.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1]["params"]["level_number"], "3");
}

TEST_F(AnalyticsTest, AnUnwritableFolderLosesTheEventWithAClearError) {
  // An ordinary file stands where the folder should be, so the write fails whatever rights the
  // test runs with.
  const auto blocker = dir_ / "not-a-folder";
  std::ofstream(blocker) << "x";
  DesktopAdNetwork::SetDataFolder(blocker);
  Log::Capture log;
  // The call has to return normally: a lost event is reported in the log and does not stop the
  // game.
  EventLog::LevelEnterLogEvent("4");
  bool reported = false;
  // The message must name the lost event as well as the failed write, both in the same line; other
  // log lines are allowed around it.
  for (const auto& l : log.Lines())
    reported |= l.find("house-ads: error: cannot write") != std::string::npos &&
                l.find("\"enter_level\" not recorded") != std::string::npos;
  EXPECT_TRUE(reported);
}

}  // namespace
}  // namespace brimble::test
