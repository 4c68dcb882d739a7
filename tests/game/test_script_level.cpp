// The script command `level`, on the real main scene in the brimble binary: it reaches a level
// through the screens from wherever the game is, and says why when it cannot.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

class LevelCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("brimble_levelcmd_" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
            std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(dir_);
  }

  // Runs a script on a new data folder; returns the exit code and keeps standard error.
  int Run(const std::string& script) {
    const fs::path file = dir_ / "s.txt";
    std::ofstream(file) << script;
    const fs::path data = dir_ / ("data" + std::to_string(++runs_));
    const std::string cmd =
        std::string("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '") + BRIMBLE_BINARY +
        "' --headless --screen 360x640 --clock 2026-03-02T10:00:00 --data-dir '" + data.string() +
        "' --script '" + file.string() + "' >/dev/null 2>'" + (dir_ / "err.txt").string() + "'";
    const int status = std::system(cmd.c_str());
    std::ifstream in(dir_ / "err.txt");
    std::ostringstream s;
    s << in.rdbuf();
    err_ = s.str();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  fs::path dir_;
  std::string err_;
  int runs_ = 0;
};

TEST_F(LevelCommand, ReachesTheLevelFromAnyScreen) {
  // From the start screen; then from inside a level (its back button), by position and by name.
  EXPECT_EQ(Run("level 1\n"
                "expect visible Level01\n"
                "expect hidden StartPanel\n"
                "level Level01\n"
                "expect visible Level01\n"
                "expect hidden LevelSelectPanel\n"),
            0)
      << err_;
}

TEST_F(LevelCommand, SaysWhyALevelCannotBeOpened) {
  const struct {
    const char* script;
    const char* says;
  } cases[] = {
      {"level 2\n", "s.txt:1: level 2 is locked (levels open up to number 1)"},
      {"level 99\n", "s.txt:1: there is no level 99 (the game has "},
      {"frames 1\nlevel NoSuchLevel\n", "s.txt:2: there is no level named 'NoSuchLevel'"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Run(c.script), 1) << c.script;
    EXPECT_NE(err_.find(c.says), std::string::npos) << c.script << err_;
  }
}

}  // namespace
