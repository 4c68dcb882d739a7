// Level proofs: every level file in assets/levels is solved by its solution script and not by its
// wrong-move script, each replayed by the brimble binary, headless, from a fresh data folder and
// through the real screens (the level selection, or the victory panel for the reward level).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <pugixml.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/files/SettingsStore.h"
#include "tests/read_all.h"

namespace fs = std::filesystem;

namespace {

const fs::path kAssets = BRIMBLE_ASSETS_DIR;
const fs::path kSolutions = kAssets / "levels" / "solutions";

struct LevelFile {
  std::string name;  // file stem, which is also its root object's name
  bool reward = false;
};

// Every level file, found on disk, so a new level is proven without touching this file.
std::vector<LevelFile> DiscoverLevels() {
  std::vector<LevelFile> out;
  for (const auto& e : fs::directory_iterator(kAssets / "levels")) {
    if (!e.is_regular_file() || e.path().extension() != ".xml") continue;
    LevelFile f{e.path().stem().string()};
    pugi::xml_document doc;
    if (doc.load_file(e.path().c_str()))
      f.reward = doc.child("Object").child("LevelBehaviour").attribute("isRewardLevel").as_bool();
    out.push_back(f);
  }
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  return out;
}

using brimble::test::ReadAll;

struct Proof {
  LevelFile level;
  bool solution;  // true: the solution script; false: the wrong-move script
  // Solutions are also replayed on a tall phone in Chinese: a script whose moves only work at
  // one screen size (pixel points, speeds in pixels) or in one language's layout fails there.
  bool tallChinese = false;
};

// Keeps the test list readable (ctest shows the parameter).
void PrintTo(const Proof& p, std::ostream* os) {
  *os << p.level.name << (p.solution ? " solution" : " wrong moves")
      << (p.tallChinese ? " (1080x2400, zh)" : "");
}

std::string ProofName(const ::testing::TestParamInfo<Proof>& info) {
  return info.param.level.name + (info.param.solution ? "_Solves" : "_WrongMoveDoesNotSolve") +
         (info.param.tallChinese ? "OnATallScreenInChinese" : "");
}

std::vector<Proof> AllProofs() {
  std::vector<Proof> out;
  for (const auto& l : DiscoverLevels()) {
    out.push_back({l, true});
    out.push_back({l, false});
#ifndef __SANITIZE_ADDRESS__
    // The second screen checks how a script is written, not memory: the sanitizer build, which
    // replays every script once already, leaves it to the plain build.
    out.push_back({l, true, true});
#endif
  }
  return out;
}

// The first regular level, which leads to the reward level when one is due.
std::string FirstRegularLevel() {
  for (const auto& l : DiscoverLevels())
    if (!l.reward) return l.name;
  return "";
}

class LevelProof : public ::testing::TestWithParam<Proof> {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info->name();  // "Replay/Level01_Solves"
    std::replace(name.begin(), name.end(), '/', '_');
    // The process id keeps parallel runs of two builds apart.
    dir_ = fs::temp_directory_path() / ("brimble_proof_" + name + "_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(dir_);  // a failed proof keeps its folder to look into
  }

  // A player who has opened every level; for the reward level, one whose next transition is
  // due to offer it (two transitions since the last one, no keys).
  void Seed(bool reward) {
    brimble::SettingsStore store;
    ASSERT_TRUE(store.Open(dir_));
    store.SetInt("levelNumber", 1000);
    if (reward) store.SetInt("VideoOffset", 2);
    store.Close();
  }

  // Runs the binary on a driver script; returns its exit code.
  int Run(const std::string& driver, bool tallChinese) {
    const fs::path script = dir_ / "driver.txt";
    std::ofstream(script) << driver;
    const std::string cmd =
        std::string("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '") + BRIMBLE_BINARY +
        "' --headless --ads fill --clock 2026-03-02T10:00:00" +
        (tallChinese ? " --screen 1080x2400 --lang zh" : " --screen 360x640 --lang en") +
        " --data-dir '" +
        dir_.string() + "' --script '" + script.string() + "' >'" + (dir_ / "out.txt").string() +
        "' 2>'" + (dir_ / "err.txt").string() + "'";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::string Log() const { return ReadAll(dir_ / "brimble.log"); }
  std::string Errors() const { return ReadAll(dir_ / "err.txt"); }

  fs::path dir_;
};

TEST_P(LevelProof, Replay) {
  const Proof& p = GetParam();
  const fs::path file = kSolutions / (p.level.name + (p.solution ? ".txt" : ".wrong.txt"));
  ASSERT_TRUE(fs::exists(file)) << "level " << p.level.name << " has no script " << file;
  Seed(p.level.reward);
  std::string driver;
  if (p.level.reward) {
    // The reward level comes only from the victory panel's next button: get there as a player.
    const std::string first = FirstRegularLevel();
    ASSERT_FALSE(first.empty());
    driver = "level " + first + "\ninclude " + (kSolutions / (first + ".txt")).string() +
             "\nwait 3\ntap NextBtn\nwait 0.5\nexpect visible " + p.level.name + "\n";
  } else {
    driver = "level " + p.level.name + "\n";
  }
  driver += "include " + file.string() + "\n";
  // Long enough for any completion the last move set off (delays, tweens) to arrive.
  driver += "wait 3\n";
  const int code = Run(driver, p.tallChinese);
  ASSERT_EQ(code, 0) << "the script failed (folder " << dir_ << "):\n" << Errors();

  const std::string log = Log();
  size_t completions = 0;
  for (size_t at = log.find("LevelCompleted\n"); at != std::string::npos;
       at = log.find("LevelCompleted\n", at + 1))
    if (at == 0 || log[at - 1] == '\n') ++completions;
  const size_t before = p.level.reward ? 1 : 0;  // the level that led to the reward level
  if (p.solution)
    EXPECT_EQ(completions, before + 1) << p.level.name << " was not completed by " << file;
  else
    EXPECT_EQ(completions, before) << p.level.name << " was completed by its wrong moves " << file;
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelProof, ::testing::ValuesIn(AllProofs()), ProofName);

// Scripts without a level are left over from a renamed or removed level.
TEST(LevelScripts, EveryScriptBelongsToALevel) {
  std::set<std::string> names;
  for (const auto& l : DiscoverLevels()) names.insert(l.name);
  ASSERT_FALSE(names.empty()) << "no level files found in " << (kAssets / "levels");
  for (const auto& e : fs::directory_iterator(kSolutions)) {
    std::string stem = e.path().stem().string();
    if (stem.ends_with(".wrong")) stem.resize(stem.size() - 6);
    EXPECT_TRUE(names.count(stem)) << e.path() << " belongs to no level file";
  }
}

}  // namespace
