// The program exits cleanly after a scene that keeps prefab templates in the resource cache:
// those templates are freed during static destruction, after the engine's own tables.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

TEST(ProgramExit, HeadlessRunOfTheMainSceneEndsWithoutAFault) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("brimble_exit_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  { std::ofstream(dir / "wait.txt") << "wait 0.2\n"; }
  const std::string cmd = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \"" BRIMBLE_BINARY
                          "\" --headless --data-dir \"" +
                          (dir / "data").string() + "\" --script \"" + (dir / "wait.txt").string() +
                          "\" >/dev/null 2>&1";
  const int status = std::system(cmd.c_str());
  std::filesystem::remove_all(dir);
  ASSERT_TRUE(WIFEXITED(status)) << "the program died of a signal";
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
