// The toolkit's proving level (tests/fixtures/toolkit/LToolkit.xml): a countdown, a shuffle, a
// tick, a cross and a burst wired together only through scene-file bindings. It is not one of
// the game's levels, so the brimble binary plays it from a copy of the content with the level
// added at the end of the play order, through the real screens, by its solution and wrong-move
// scripts.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/files/SettingsStore.h"
#include "tests/read_all.h"

namespace fs = std::filesystem;

namespace {

const fs::path kAssets = BRIMBLE_ASSETS_DIR;
const fs::path kFixture = fs::path(BRIMBLE_FIXTURES_DIR) / "toolkit";

// Replaces the first `from` in the file with `to`; false when it is not there.
bool Patch(const fs::path& file, const std::string& from, const std::string& to) {
  std::string text = brimble::test::ReadAll(file);
  const size_t at = text.find(from);
  if (at == std::string::npos) return false;
  text.replace(at, from.size(), to);
  std::ofstream(file, std::ios::trunc) << text;
  return true;
}

class ToolkitLevel : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("brimble_toolkit_" + std::string(GetParam() ? "solves" : "wrong") + "_" +
            std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "data");
    fs::copy(kAssets, dir_ / "assets", fs::copy_options::recursive);
    fs::copy_file(kFixture / "LToolkit.xml", dir_ / "assets/levels/LToolkit.xml");
    // Last in the play order, with its texts after the game's own.
    ASSERT_TRUE(Patch(dir_ / "assets/scenes/Main.xml", "</levelBehaviourList>",
                      "<Item value=\"prefab:levels/LToolkit\"/></levelBehaviourList>"));
    ASSERT_TRUE(Patch(dir_ / "assets/Resources/Xml/Brimble2.xml", "</Strings>", Texts()));
    brimble::SettingsStore store;
    ASSERT_TRUE(store.Open(dir_ / "data"));
    store.SetInt("levelNumber", 1000);  // every level open
    store.Close();
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(dir_);
  }

  // The level's texts, under the next free level id.
  std::string Texts() const {
    const std::string strings = brimble::test::ReadAll(kAssets / "Resources/Xml/Brimble2.xml");
    int levels = 0;
    for (size_t at = strings.find("<Level "); at != std::string::npos;
         at = strings.find("<Level ", at + 1))
      ++levels;
    const std::string id = std::to_string(levels);
    return "<Level id=\"" + id + "\" number=\"" + std::to_string(levels + 1) +
           "\">"
           "<Text id=\"0\" text_cn=\"球在哪个杯子下面？\" text_en=\"Where is the ball?\"/>"
           "<Text id=\"1\" text_cn=\"盯住杯子。\" text_en=\"Keep your eyes on the cups.\"/>"
           "<Text id=\"2\" text_cn=\"每个杯子都回到了原位。\" text_en=\"Every cup went back to its "
           "place.\"/>"
           "<Text id=\"3\" text_cn=\"好眼力！\" text_en=\"Good eyes!\"/>"
           "</Level></Strings>";
  }

  int Run(const std::string& driver) {
    const fs::path script = dir_ / "driver.txt";
    std::ofstream(script) << driver;
    const std::string cmd = "BRIMBLE_ASSETS='" + (dir_ / "assets").string() +
                            "' SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" + BRIMBLE_BINARY +
                            "' --headless --screen 360x640 --data-dir '" +
                            (dir_ / "data").string() + "' --script '" + script.string() + "' >'" +
                            (dir_ / "out.txt").string() + "' 2>'" + (dir_ / "err.txt").string() +
                            "'";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  fs::path dir_;
};

TEST_P(ToolkitLevel, Replay) {
  const bool solution = GetParam();
  const fs::path file = kFixture / (solution ? "LToolkit.txt" : "LToolkit.wrong.txt");
  const int code = Run("level LToolkit\ninclude " + file.string() + "\nwait 3\n");
  ASSERT_EQ(code, 0) << "the script failed (folder " << dir_ << "):\n"
                     << brimble::test::ReadAll(dir_ / "err.txt");
  const std::string log = brimble::test::ReadAll(dir_ / "data/brimble.log");
  size_t completions = 0;
  for (size_t at = log.find("LevelCompleted\n"); at != std::string::npos;
       at = log.find("LevelCompleted\n", at + 1))
    if (at == 0 || log[at - 1] == '\n') ++completions;
  EXPECT_EQ(completions, solution ? 1u : 0u) << "folder " << dir_;
  // The tick answers the right cup, the cross the wrong one, each with its haptic.
  EXPECT_NE(log.find(solution ? "[VibratorManager]:Trigger4" : "[VibratorManager]:Trigger6"),
            std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Scripts, ToolkitLevel, ::testing::Bool(),
                         [](const auto& p) { return p.param ? "Solves" : "WrongMoves"; });

}  // namespace
