// Local reminders: the schedule each departure registers (times through the device clock), the
// return and start rules, the pending list kept in the data folder across runs, the report of a
// game opened from a reminder, a damaged list, and --dump-reminders from the real program.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/platform/App.h"
#include "engine/platform/plugins/LocalNotifications.h"
#include "game/services/NotificationManager.h"
#include "tests/game/test_framework_fixture.h"
#include "tests/read_all.h"

namespace brimble::testing {
namespace {

constexpr DateTime kDay{2026, 12, 23, 0, 0, 0};  // "D" of the tables below

class RemindersTest : public GameWorld {
 protected:
  void SetUp() override {
    GameWorld::SetUp();
    LocalNotifications::Reset();
    Log::SetStderr(false);
  }
  void TearDown() override {
    LocalNotifications::Reset();
    LocalClock::UseSystemTime();
    Log::SetStderr(true);
    GameWorld::TearDown();
  }

  // Starts the tiny scene at `hour:minute` of day D and runs its first frame.
  void StartAt(int hour, int minute) {
    DateTime t = kDay;
    t.hour = hour;
    t.minute = minute;
    LocalClock::SetStart(t);
    LoadText(test::ReadAll(BRIMBLE_FIXTURES_DIR "/services/Reminders.xml"), "Reminders.xml");
    Frames(1);
  }
  // "D+1 08:30" for a pending time.
  static std::string DayAndTime(const DateTime& t) {
    const int64_t days =
        (LocalClock::ToSeconds({t.year, t.month, t.day, 0, 0, 0}) - LocalClock::ToSeconds(kDay)) /
        86400;
    char buf[32];
    std::snprintf(buf, sizeof buf, "D%s %02d:%02d",
                  days ? ("+" + std::to_string(days)).c_str() : "", t.hour, t.minute);
    return buf;
  }
  // Pending times grouped by category, in the order they were scheduled.
  static std::map<std::string, std::vector<std::string>> Schedule() {
    std::map<std::string, std::vector<std::string>> out;
    for (const auto& p : LocalNotifications::Pending())
      out[p.content.categoryId].push_back(DayAndTime(p.time));
    return out;
  }
};

TEST_F(RemindersTest, LeavingRegistersTheDailyAndOfflineScheduleForTheTimeOfDay) {
  using V = std::vector<std::string>;
  struct Case {
    int hour, minute;
    V sign, idle, play;
  } cases[] = {
      {7,
       0,
       {"D 08:30", "D+1 08:30", "D+2 08:30"},
       {"D 12:30", "D+1 12:30", "D+2 12:30"},
       {"D 21:00", "D+1 21:00"}},
      // Half an hour before 08:30 is too soon: an hour after leaving, on all three days.
      {8,
       0,
       {"D 09:00", "D+1 09:00", "D+2 09:00"},
       {"D 12:30", "D+1 12:30", "D+2 12:30"},
       {"D 21:00", "D+1 21:00"}},
      {13, 0, {"D+1 08:30", "D+2 08:30"}, {"D+1 12:30", "D+2 12:30"}, {"D 21:00", "D+1 21:00"}},
      {20, 30, {"D+1 08:30", "D+2 08:30"}, {"D+1 12:30", "D+2 12:30"}, {"D 21:30", "D+1 21:30"}},
      {22, 0, {"D+1 08:30", "D+2 08:30"}, {"D+1 12:30", "D+2 12:30"}, {"D+1 21:00", "D+2 21:00"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.hour) + ":" + std::to_string(c.minute));
    Scene::Get().Clear();
    LocalNotifications::Reset();
    StartAt(c.hour, c.minute);
    App::SimulateFocus(false);
    auto s = Schedule();
    EXPECT_EQ(s["1"], c.sign);
    EXPECT_EQ(s["2"], c.idle);
    EXPECT_EQ(s["3"], c.play);
    EXPECT_EQ(s["4"], V{"D+2 20:00"});
    EXPECT_EQ(s["5"], V{"D+6 20:00"});
    App::SimulateFocus(true);
  }
}

TEST_F(RemindersTest, TheContentsCarryTheirTextsAndTheBadgeAfterTheCurrentOne) {
  StartAt(7, 0);
  LocalNotifications::SetBadgeNumber(2);
  App::SimulateFocus(false);
  struct Case {
    const char* category;
    const char* title;
    const char* body;
  } cases[] = {
      {"1", "发现免费钥匙！", "免费钥匙限时领取，赶紧进来领取吧~"},
      {"2", "请问这一关怎么过呢？", "小case，立即进入解答！"},
      {"3", "有人@你", "不看提示，你能连续通过多少关呢？马上点击进入挑战！"},
      {"4", "更新提醒", "更多关卡即将上线！不要忘了每天进入攒免费钥匙哦~"},
      {"5", "全新关卡已上线！", "检查更新，马上进入开始答题！这次你要多久时间通关呢？"},
  };
  const auto pending = LocalNotifications::Pending();
  ASSERT_EQ(pending.size(), 10u);
  for (const auto& c : cases)
    for (const auto& p : pending)
      if (p.content.categoryId == c.category) {
        EXPECT_EQ(p.content.title, c.title);
        EXPECT_EQ(p.content.body, c.body);
        EXPECT_EQ(p.content.badge, 3) << c.category;
      }
}

TEST_F(RemindersTest, FocusLostTwiceRegistersTwiceAndReturningCancelsEverything) {
  StartAt(7, 0);
  EXPECT_TRUE(LocalNotifications::Pending().empty());
  App::SimulateFocus(false);
  App::SimulateFocus(false);  // no cancel in between
  const auto twice = LocalNotifications::Pending();
  ASSERT_EQ(twice.size(), 20u);
  for (size_t i = 0; i < twice.size(); ++i) EXPECT_EQ(twice[i].id, std::to_string(i + 1));
  App::SimulateFocus(true);
  EXPECT_TRUE(LocalNotifications::Pending().empty());
  // A later departure starts a fresh schedule with fresh ids.
  App::SimulateFocus(false);
  EXPECT_EQ(LocalNotifications::Pending().front().id, "21");
}

TEST_F(RemindersTest, TheListOutlivesTheGameUntilTheNextStartCancelsIt) {
  StartAt(13, 0);
  App::SimulateFocus(false);
  Scene::Get().Clear();         // the game is gone without a quit (killed, crashed)
  LocalNotifications::Reset();  // and so is everything it held in memory
  const auto kept = LocalNotifications::Pending();
  ASSERT_EQ(kept.size(), 8u);
  EXPECT_EQ(LocalClock::Format(kept.front().time), "2026-12-24T08:30:00");

  Log::Capture log;
  StartAt(9, 0);
  EXPECT_TRUE(LocalNotifications::Pending().empty());
  EXPECT_EQ(LocalNotifications::BadgeNumber(), 0);
  EXPECT_TRUE(LocalNotifications::IsInitialized());
  EXPECT_TRUE(LocalNotifications::ConsentGranted());
  EXPECT_TRUE(log.Has("Is Init: True"));
  // Headless, nothing reaches the desktop, and the log says so once.
  size_t said = 0;
  for (const auto& l : log.Lines()) said += l.rfind("notifications: no user session", 0) == 0;
  EXPECT_EQ(said, 1u);
}

TEST_F(RemindersTest, OpeningTheGameFromAReminderClearsTheDeliveredOnes) {
  // As the delivering process leaves the list: one reminder on the desktop, one still pending.
  std::filesystem::create_directories(dir);
  std::ofstream(dir / LocalNotifications::kFileName) << R"({"nextId": 3, "badge": 1,
    "pending": [{"id": "2", "time": "2026-12-24T08:30:00", "category": "1", "title": "t",
                 "body": "b", "badge": 1}],
    "delivered": [{"id": "1", "notification": 41}]})";
  LocalNotifications::ReportOpened("1");  // the program was started by the reminder's action
  StartAt(10, 0);
  const nlohmann::json j =
      nlohmann::json::parse(test::ReadAll(dir / LocalNotifications::kFileName));
  EXPECT_TRUE(j.at("delivered").empty());
  EXPECT_TRUE(j.at("pending").empty());  // and the start cancelled the pending one
  EXPECT_EQ(j.at("nextId"), 3);          // ids are never reused
}

TEST_F(RemindersTest, ADamagedListIsSetAsideNamedAndTheGameGoesOn) {
  std::filesystem::create_directories(dir);
  std::ofstream(dir / LocalNotifications::kFileName) << R"({"pending": [{"id": "1"}]})";
  Log::Capture log;
  StartAt(7, 0);
  App::SimulateFocus(false);
  EXPECT_EQ(LocalNotifications::Pending().size(), 10u);
  EXPECT_TRUE(std::filesystem::exists(dir / "reminders.json.broken"));
  bool named = false;
  for (const auto& l : log.Lines())
    named |= l.find("notifications: error: ") == 0 && l.find("reminders.json") != std::string::npos;
  EXPECT_TRUE(named);
}

TEST_F(RemindersTest, TheDiagnosticsLogEachPendingReminderAndCancelOneById) {
  StartAt(22, 0);
  App::SimulateFocus(false);
  NotificationManager* m = NotificationManager::Instance();
  ASSERT_NE(m, nullptr);
  m->CancelPendingLocalNotification("1");
  m->CancelPendingLocalNotification("no such id");
  Log::Capture log;
  m->GetPendingLocalNotifications();
  ASSERT_EQ(log.Lines().size(), 7u * 3);
  EXPECT_EQ(log.Lines()[0], "Notification request ID: 2");
  EXPECT_EQ(log.Lines()[1], "Notification title: 发现免费钥匙！");
  EXPECT_EQ(log.Lines()[2], "Notification body: 免费钥匙限时领取，赶紧进来领取吧~");
}

// The real program: quitting cancels, then registers; the list printed at exit is what a timer
// will read, and a next start clears it.
TEST(RemindersProgram, QuitCancelsThenRegistersAndDumpRemindersPrintsTheListAtExit) {
  const auto dir = std::filesystem::temp_directory_path() /
                   ("brimble_reminders_program_" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "leave.txt") << "frames 2\nfocus lost\nquit\n";
  std::ofstream(dir / "stay.txt") << "frames 2\n";
  auto run = [&](const char* script) {
    const std::string cmd = std::string("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '") +
                            BRIMBLE_BINARY + "' --headless --screen 360x640 --clock " +
                            "2026-12-23T07:00:00 --dump-reminders --data-dir '" + dir.string() +
                            "' --script '" + (dir / script).string() + "' >'" +
                            (dir / "out.txt").string() + "' 2>/dev/null";
    const int status = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << script;
    std::vector<nlohmann::ordered_json> lines;
    std::istringstream in(test::ReadAll(dir / "out.txt"));
    for (std::string l; std::getline(in, l);) lines.push_back(nlohmann::ordered_json::parse(l));
    return lines;
  };

  const auto lines = run("leave.txt");
  ASSERT_EQ(lines.size(), 10u);
  // The focus-lost schedule had ids 1 to 10; quit cancelled it and registered 11 to 20.
  EXPECT_EQ(lines.front().dump(),
            R"({"id":"11","time":"2026-12-23T08:30:00","category":"1","title":"发现免费钥匙！",)"
            R"("body":"免费钥匙限时领取，赶紧进来领取吧~","badge":1})");
  EXPECT_EQ(lines.back().at("id"), "20");
  EXPECT_EQ(lines.back().at("time"), "2026-12-29T20:00:00");

  // The next run starts by cancelling them; its own quit registers a fresh set.
  const auto next = run("stay.txt");
  ASSERT_EQ(next.size(), 10u);
  EXPECT_EQ(next.front().at("id"), "21");
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace brimble::testing
