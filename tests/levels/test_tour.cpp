// The tour plays every shipped level through its solution, in order, reports each and leaves a
// screenshot of each, and ends at the level selection.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/read_all.h"

namespace fs = std::filesystem;

namespace {

using brimble::test::ReadAll;

// In Chinese on the default phone screen: the level proofs replay each script in English on a
// small screen, so the tour is where the other language and size meet every level in a row.
TEST(Tour, PlaysEveryLevelInOrderAndEndsAtTheSelection) {
  const fs::path dir =
      fs::temp_directory_path() / ("brimble_tour_test_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path data = dir / "data";
  const std::string cmd =
      // Under the sanitizers, their own summary at exit is not the game's output.
      std::string(
          "LSAN_OPTIONS=\"${LSAN_OPTIONS:+$LSAN_OPTIONS:}print_suppressions=0\" "
          "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '") +
      BRIMBLE_BINARY + "' --tour --lang zh --clock 2026-03-02T10:00:00 --data-dir '" +
      data.string() + "' >'" + (dir / "out.txt").string() + "' 2>'" + (dir / "err.txt").string() +
      "'";
  const int status = std::system(cmd.c_str());
  const std::string out = ReadAll(dir / "out.txt");
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0) << out << ReadAll(dir / "err.txt");

  // Regular levels from the files; the reward level may come in between.
  int regular = 0;
  for (const auto& e : fs::directory_iterator(fs::path(BRIMBLE_ASSETS_DIR) / "levels"))
    if (e.path().extension() == ".xml" &&
        ReadAll(e.path()).find("isRewardLevel=\"true\"") == std::string::npos)
      ++regular;

  const std::regex levelLine(R"(^Level (\d+): .+ \(\d+\.\d s\)$)");
  const std::regex rewardLine(R"(^Reward level: .+ \(\d+\.\d s\)$)");
  std::istringstream lines(out);
  std::string line;
  int next = 1, played = 0;
  bool summary = false;
  while (std::getline(lines, line)) {
    std::smatch m;
    if (std::regex_match(line, m, levelLine)) {
      EXPECT_EQ(std::stoi(m[1]), next) << "levels in play order: " << line;
      ++next;
      ++played;
    } else if (std::regex_match(line, rewardLine)) {
      ++played;
    } else {
      EXPECT_EQ(line.rfind("Tour: " + std::to_string(played) + " levels solved", 0), 0u) << line;
      summary = true;
    }
  }
  EXPECT_EQ(next - 1, regular) << out;
  EXPECT_TRUE(summary) << out;

  int shots = 0;
  for (const auto& e : fs::directory_iterator(data))
    if (e.path().extension() == ".png" && e.path().filename().string().rfind("tour-", 0) == 0)
      ++shots;
  EXPECT_EQ(shots, played);
  // The tour ends with the level selection shown: the game logs it when the last level is left.
  EXPECT_NE(ReadAll(data / "brimble.log").find("LevelOver\n"), std::string::npos);
  // One line a level on standard output is the whole report: the game's everyday diagnostics
  // went to the log, and standard error has nothing but warnings and errors.
  std::istringstream errors(ReadAll(dir / "err.txt"));
  for (std::string e; std::getline(errors, e);)
    EXPECT_TRUE(e.find(": warning: ") != std::string::npos ||
                e.find(": error: ") != std::string::npos)
        << "not a warning on standard error: " << e;
  if (!HasFailure()) fs::remove_all(dir);
}

}  // namespace
