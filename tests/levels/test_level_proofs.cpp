// Level proofs: every level file in assets/levels is solved by its solution script and not by its
// wrong-move script, each replayed by the brimble binary, headless, from a fresh data folder and
// through the real screens (the level selection, or the victory panel for the reward level).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/levels/level_run.h"

namespace fs = std::filesystem;

namespace {

using brimble::test::Completions;
using brimble::test::DiscoverLevels;
using brimble::test::LevelFile;
using brimble::test::OpenLevel;
using brimble::test::ReadAll;
using brimble::test::RunDriver;
using brimble::test::SeedPlayer;

const fs::path kAssets = brimble::test::AssetsDir();
const fs::path kSolutions = brimble::test::SolutionsDir();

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
#ifndef __SANITIZE_ADDRESS__
    out.push_back({l, true});
    // The second screen checks how a script is written, not memory.
    out.push_back({l, true, true});
#endif
    // Under the sanitizers only the wrong moves: the tour (tests/levels/test_tour.cpp) replays
    // every solution script in the sanitizer build already, in one process instead of one each.
    out.push_back({l, false});
  }
  return out;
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

  void Seed(bool reward) { ASSERT_TRUE(SeedPlayer(dir_, reward)); }

  // Runs the binary on a driver script; returns its exit code.
  int Run(const std::string& driver, bool tallChinese) {
    return tallChinese ? RunDriver(dir_, driver, "1080x2400", "zh")
                       : RunDriver(dir_, driver, "360x640", "en");
  }

  std::string Errors() const { return ReadAll(dir_ / "err.txt"); }

  fs::path dir_;
};

TEST_P(LevelProof, Replay) {
  const Proof& p = GetParam();
  const fs::path file = kSolutions / (p.level.name + (p.solution ? ".txt" : ".wrong.txt"));
  ASSERT_TRUE(fs::exists(file)) << "level " << p.level.name << " has no script " << file;
  Seed(p.level.reward);
  std::string driver = OpenLevel(p.level);
  driver += "include " + file.string() + "\n";
  // Long enough for any completion the last move set off (delays, tweens) to arrive.
  driver += "wait 3\n";
  const int code = Run(driver, p.tallChinese);
  ASSERT_EQ(code, 0) << "the script failed (folder " << dir_ << "):\n" << Errors();

  const size_t completions = Completions(dir_);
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
