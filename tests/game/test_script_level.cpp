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
#include <vector>

#include "app/Program.h"
#include "app/Script.h"
#include "app/ScriptRunner.h"
#include "engine/files/Resources.h"
#include "engine/files/SettingsStore.h"
#include "engine/platform/App.h"
#include "game/framework/GoManager.h"
#include "game/level/LevelBehaviour.h"
#include "game/level/LevelController.h"
#include "tests/read_all.h"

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

// A game with more levels than the selection shows at once: `level` scrolls the list to the
// button, down or up, before it taps. Runs in-process on a copy of the assets whose catalogue
// and main scene list forty levels (the three real ones, repeated).
class LevelCommandLongList : public ::testing::Test {
 protected:
  static constexpr int kLevels = 40;

  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("brimble_longlist_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    const fs::path real = BRIMBLE_ASSETS_DIR;
    const fs::path assets = dir_ / "assets";
    fs::create_directories(assets / "Resources" / "Xml");
    fs::create_directories(assets / "scenes");
    for (const auto& e : fs::directory_iterator(real))
      if (e.path().filename() != "Resources" && e.path().filename() != "scenes")
        fs::create_directory_symlink(e.path(), assets / e.path().filename());
    for (const auto& e : fs::directory_iterator(real / "Resources"))
      if (e.path().filename() != "Xml")
        fs::create_symlink(e.path(), assets / "Resources" / e.path().filename());
    // Every text resource but the level texts, which this test writes itself.
    for (const auto& e : fs::directory_iterator(real / "Resources" / "Xml"))
      if (e.path().filename() != "Brimble2.xml")
        fs::create_symlink(e.path(), assets / "Resources" / "Xml" / e.path().filename());

    // The catalogue: forty entries, each a copy of one of the real ones, its texts and its line
    // in the main scene's list taken together (the list's order is the texts' order).
    std::string texts = ReadAll(real / "Resources" / "Xml" / "Brimble2.xml");
    std::vector<std::string> entries;
    for (size_t at = texts.find("<Level "); at != std::string::npos;
         at = texts.find("<Level ", at + 1))
      entries.push_back(texts.substr(at, texts.find("</Level>", at) + 8 - at));
    std::string scene = ReadAll(real / "scenes" / "Main.xml");
    const size_t from =
        scene.find("<levelBehaviourList>") + std::string("<levelBehaviourList>").size();
    const size_t to = scene.find("</levelBehaviourList>");
    std::vector<std::string> realItems;
    for (size_t at = scene.find("<Item ", from); at < to; at = scene.find("<Item ", at + 1))
      realItems.push_back(scene.substr(at, scene.find("/>", at) + 2 - at));
    ASSERT_FALSE(entries.empty());
    ASSERT_EQ(realItems.size(), entries.size());
    std::string catalogue = "<Strings>\n";
    std::string items;
    for (int i = 0; i < kLevels; ++i) {
      const size_t k = static_cast<size_t>(i) % entries.size();
      std::string e = entries[k];
      e.replace(e.find("id=\""), e.find('"', e.find("id=\"") + 4) + 1 - e.find("id=\""),
                "id=\"" + std::to_string(i) + "\"");
      const size_t n = e.find("number=\"");
      e.replace(n, e.find('"', n + 8) + 1 - n, "number=\"" + std::to_string(i + 1) + "\"");
      catalogue += e + "\n";
      items += realItems[k] + "\n";
    }
    std::ofstream(assets / "Resources" / "Xml" / "Brimble2.xml") << catalogue << "</Strings>\n";
    scene.replace(from, to - from, items);
    std::ofstream(assets / "scenes" / "Main.xml") << scene;

    // A player who has opened every level: the selection opens at the far end of the list.
    brimble::SettingsStore store;
    ASSERT_TRUE(store.Open(dir_ / "data"));
    store.SetInt("levelNumber", kLevels);
    store.Close();

    brimble::Resources::SetRoot(assets);
    brimble::AppOptions o;
    o.headless = true;
    o.screenWidth = 360;
    o.screenHeight = 640;
    o.dataFolder = dir_ / "data";
    std::string error;
    ASSERT_TRUE(brimble::App::Init(o, error)) << error;
  }
  void TearDown() override {
    brimble::App::Shutdown();
    brimble::Resources::SetRoot(BRIMBLE_ASSETS_DIR);
    fs::remove_all(dir_);
  }

  static std::string ReadAll(const fs::path& p) { return brimble::test::ReadAll(p); }

  // Runs `level N`; returns the runner's report.
  std::string Level(int n) {
    brimble::script::Script s;
    std::string error;
    EXPECT_TRUE(brimble::script::Parse("level " + std::to_string(n), "long.txt", s, error))
        << error;
    std::ostringstream report;
    brimble::AppHost host;
    brimble::script::Runner runner(host, report);
    runner.Run(s);
    return report.str();
  }

  fs::path dir_;
};

TEST_F(LevelCommandLongList, ScrollsToTheButtonBeforeTappingIt) {
  auto* lc = brimble::GoManager::GetController<brimble::LevelController>();
  ASSERT_NE(lc, nullptr);
  for (int n : {2, 37, 1, 40}) {
    EXPECT_EQ(Level(n), "") << "level " << n;
    ASSERT_TRUE(lc->currentLevel) << "level " << n;
    EXPECT_EQ(lc->currentIndex, n - 1);
  }
}

}  // namespace
