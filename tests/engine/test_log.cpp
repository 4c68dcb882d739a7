// The diagnostic log: line formats, history, captures and the file and stderr sinks.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "engine/files/Log.h"

namespace brimble {
namespace {

namespace fs = std::filesystem;

class LogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetStderr(false);
    Log::ClearHistory();
    dir_ = fs::temp_directory_path() /
           ("brimble-log-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    Log::CloseFile();
    Log::SetStderr(true);
    Log::SetVerbose(false);
    fs::remove_all(dir_);
  }
  static std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  fs::path dir_;
};

TEST_F(LogTest, FormatsEachKindOfLine) {
  struct Case {
    void (*log)();
    const char* line;
  };
  const Case cases[] = {
      {[] { Log::Line("LevelCompleted"); }, "LevelCompleted"},
      {[] { Log::Line("AudioManager:PlaySFX click"); }, "AudioManager:PlaySFX click"},
      {[] { Log::Line(""); }, ""},
      {[] { Log::Warn("scene", "no sprite 'art/x'"); }, "scene: warning: no sprite 'art/x'"},
      {[] { Log::Error("settings", "cannot open"); }, "settings: error: cannot open"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Log::Capture capture;
    c.log();
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0], c.line);
    EXPECT_EQ(Log::History().back(), c.line);
    EXPECT_TRUE(Log::HasLine(c.line));
  }
  EXPECT_EQ(Log::History().size(), std::size(cases));
}

TEST_F(LogTest, HasLineMatchesWholeLinesOnly) {
  Log::Line("[VibratorManager]:Trigger 1");
  EXPECT_TRUE(Log::HasLine("[VibratorManager]:Trigger 1"));
  EXPECT_FALSE(Log::HasLine("[VibratorManager]:Trigger"));
  EXPECT_FALSE(Log::HasLine("[VibratorManager]:Trigger 10"));
  EXPECT_FALSE(Log::HasLine("[VibratorManager]:Trigger 1 "));
  EXPECT_FALSE(Log::HasLine(""));
}

TEST_F(LogTest, ClearHistoryForgetsEarlierLinesButNotCaptures) {
  Log::Capture capture;
  Log::Line("before");
  Log::ClearHistory();
  EXPECT_TRUE(Log::History().empty());
  EXPECT_FALSE(Log::HasLine("before"));
  Log::Line("after");
  EXPECT_EQ(Log::History(), std::vector<std::string>{"after"});
  EXPECT_EQ(capture.Lines(), (std::vector<std::string>{"before", "after"}));
}

TEST_F(LogTest, CapturesNestAndSeeOnlyTheirOwnLifetime) {
  Log::Line("before any");
  auto outer = std::make_unique<Log::Capture>();
  Log::Line("a");
  auto inner = std::make_unique<Log::Capture>();
  Log::Line("b");
  Log::Line("b");
  // Ending the outer one first must not disturb the inner one.
  outer.reset();
  Log::Line("c");
  EXPECT_EQ(inner->Lines(), (std::vector<std::string>{"b", "b", "c"}));
  EXPECT_EQ(inner->Count("b"), 2u);
  EXPECT_EQ(inner->Count("a"), 0u);
  EXPECT_TRUE(inner->Has("c"));
  EXPECT_FALSE(inner->Has("before any"));
  inner.reset();
  Log::Line("after all");  // no capture left to write into
  EXPECT_EQ(Log::History().size(), 6u);
}

TEST_F(LogTest, FileGetsEveryLineAppendedUntilClosed) {
  const fs::path file = dir_ / "brimble.log";
  Log::Line("not in the file");
  ASSERT_TRUE(Log::OpenFile(file));
  Log::Line("one");
  Log::Warn("ui", "two");
  // Each line is on disk as soon as it is logged, without closing.
  EXPECT_EQ(Slurp(file), "one\nui: warning: two\n");
  Log::CloseFile();
  Log::Line("after close");
  ASSERT_TRUE(Log::OpenFile(file));  // a later run appends rather than truncating
  Log::Error("x", "three");
  Log::CloseFile();
  EXPECT_EQ(Slurp(file), "one\nui: warning: two\nx: error: three\n");
}

TEST_F(LogTest, OpenFileFailsWhereNoFileCanBeMade) {
  EXPECT_FALSE(Log::OpenFile(dir_ / "missing-folder" / "brimble.log"));
  EXPECT_FALSE(Log::OpenFile(dir_));  // a folder
  Log::Line("still logs");
  EXPECT_TRUE(Log::HasLine("still logs"));
}

// An hour of play logs hundreds of thousands of lines: memory holds the latest ones and each
// distinct line once, and the data folder's file starts afresh past its size, the last kept.
TEST_F(LogTest, ALongRunsLogStaysBoundedInMemoryAndOnDisk) {
  Log::SetStderr(false);
  Log::Line("the first line");
  for (int i = 0; i < 200000; ++i) Log::Line(i % 2 ? "tap" : "AudioManager:PlaySFXclick");
  EXPECT_LE(Log::History().size(), 8192u);
  EXPECT_GE(Log::History().size(), 4096u);
  EXPECT_EQ(Log::History().back(), "tap");
  EXPECT_TRUE(Log::HasLine("the first line")) << "still known, long after it scrolled away";
  EXPECT_FALSE(Log::HasLine("never said"));

  const fs::path file = dir_ / "brimble.log";
  std::ofstream(file) << std::string(5u << 20, 'x') << "\n";
  ASSERT_TRUE(Log::OpenFile(file));
  Log::Line("fresh");
  Log::CloseFile();
  EXPECT_EQ(Slurp(file), "fresh\n");
  EXPECT_EQ(fs::file_size(dir_ / "brimble.log.1"), (5u << 20) + 1);
  ASSERT_TRUE(Log::OpenFile(file));  // small: appended to, as before
  Log::Line("again");
  Log::CloseFile();
  EXPECT_EQ(Slurp(file), "fresh\nagain\n");
}

TEST_F(LogTest, StderrEchoFollowsTheSwitch) {
  Log::SetStderr(true);
  Log::SetVerbose(true);
  ::testing::internal::CaptureStderr();
  Log::Line("echoed");
  Log::SetStderr(false);
  Log::Line("silent");
  Log::SetStderr(true);
  Log::Warn("m", "echoed too");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "echoed\nm: warning: echoed too\n");
  EXPECT_TRUE(Log::HasLine("silent"));  // the switch only affects stderr
  Log::SetVerbose(false);
}

// Without verbose, standard error gets only what went wrong; the file and the history get it all.
TEST_F(LogTest, StderrHasOnlyWarningsAndErrorsUnlessVerbose) {
  const fs::path file = dir_ / "brimble.log";
  ASSERT_TRUE(Log::OpenFile(file));
  Log::SetStderr(true);
  Log::SetVerbose(false);
  ::testing::internal::CaptureStderr();
  Log::Line("AudioManager:PlaySFXclick");
  Log::Warn("m", "low");
  Log::Error("m", "broken");
  Log::SetVerbose(true);
  Log::Line("now seen");
  Log::SetVerbose(false);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "m: warning: low\nm: error: broken\nnow seen\n");
  Log::CloseFile();
  EXPECT_EQ(Slurp(file),
            "AudioManager:PlaySFXclick\nm: warning: low\nm: error: broken\nnow seen\n");
  EXPECT_TRUE(Log::HasLine("AudioManager:PlaySFXclick"));
}

}  // namespace
}  // namespace brimble
