// Tapping around must not solve a level whose answer is something else: a sweep of single taps
// over a grid of the playing field, and a sweep of rapid repeated taps on each grid point, each
// from the level's start, must leave every such level unsolved. Levels whose answer is a tap are
// listed below with the reason; every other level file on disk is swept.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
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

// Levels whose answer is one plain tap on the right thing: a sweep finds it by design.
const std::map<std::string, std::string> kAnswerIsATap = {
    {"Level03", "the answer is three taps running on the word of the question"},
    {"Level27", "the answer is taps on the question's own small words"},
    {"Level52", "the answer is taps on the ball, again and again while it is in the air"},
};

// The sweeps run on the proofs' small phone screen, 360 x 640 pixels, a third of the reference
// canvas, with script points measured from the lower-left corner. The field lies between the
// HUD's top bar (its lowest 230 units, 77 px, from the top) and the banner (50 px); the hint and
// skip buttons stand in the two lower corners up to 125 px. Points keep 10 px clear of each.
constexpr int kWidth = 360, kHeight = 640;
constexpr int kTop = kHeight - 77 - 10, kBottom = 50 + 10;
constexpr int kCornerTop = 125 + 10, kCornerWidth = 65 + 10;

struct Point {
  int x, y;
};

// Row by row from the top, as a player's eye reads the screen.
std::vector<Point> Grid() {
  std::vector<Point> out;
  for (int y = kTop; y >= kBottom; y -= 40)
    for (int x = 20; x < kWidth; x += 40) {
      const bool inCorner = y < kCornerTop && (x < kCornerWidth || x > kWidth - kCornerWidth);
      if (!inCorner) out.push_back({x, y});
    }
  return out;
}

enum class Sweep { kSingleTaps, kRepeatedTaps };

struct Case {
  LevelFile level;
  Sweep sweep;
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.level.name << (c.sweep == Sweep::kSingleTaps ? " single taps" : " repeated taps");
}

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
  return info.param.level.name +
         (info.param.sweep == Sweep::kSingleTaps ? "_SweepOfTaps" : "_SweepOfRepeatedTaps");
}

std::vector<Case> AllCases() {
  std::vector<Case> out;
#ifdef __SANITIZE_ADDRESS__
  // The sweeps test how the levels are made, not memory, and under the sanitizers they would
  // cost CI minutes: the sanitizer build leaves them to the plain build.
  return out;
#endif
  for (const auto& l : DiscoverLevels()) {
    if (kAnswerIsATap.count(l.name)) continue;
    out.push_back({l, Sweep::kSingleTaps});
    out.push_back({l, Sweep::kRepeatedTaps});
  }
  return out;
}

// A player's pace: about seven taps a second across the field, and ten a second when hammering
// one spot (eight taps on each point).
std::string SweepScript(Sweep sweep) {
  std::ostringstream s;
  s << "wait 2.5\n";  // the interstitial between levels
  for (const Point& p : Grid()) {
    if (sweep == Sweep::kSingleTaps) {
      s << "tap @" << p.x << ',' << p.y << "\nframes 6\n";
    } else {
      for (int i = 0; i < 8; ++i) s << "tap @" << p.x << ',' << p.y << "\nframes 4\n";
    }
  }
  // Long enough for a completion a tap set off (its tick, its delay) to arrive, and shorter than
  // the quiet spells that some levels ask for: waiting is not tapping.
  s << "wait 2\n";
  return s.str();
}

class TapSweep : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '_');
    dir_ = fs::temp_directory_path() / ("brimble_sweep_" + name + "_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(dir_);  // a failed sweep keeps its folder to look into
  }
  fs::path dir_;
};

TEST_P(TapSweep, DoesNotSolveTheLevel) {
  const Case& c = GetParam();
  ASSERT_TRUE(SeedPlayer(dir_, c.level.reward));
  const std::string driver = OpenLevel(c.level) + SweepScript(c.sweep);
  const std::string screen = std::to_string(kWidth) + "x" + std::to_string(kHeight);
  ASSERT_EQ(RunDriver(dir_, driver, screen, "en"), 0)
      << "the sweep did not run (folder " << dir_ << "):\n"
      << ReadAll(dir_ / "err.txt");
  const size_t before = c.level.reward ? 1 : 0;  // the level that led to the reward level
  EXPECT_EQ(Completions(dir_), before)
      << c.level.name << " was solved by tapping around (folder " << dir_ << ")";
}

INSTANTIATE_TEST_SUITE_P(Levels, TapSweep, ::testing::ValuesIn(AllCases()), CaseName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(TapSweep);  // none under the sanitizers

// An exemption left behind by a renamed or removed level would hide nothing, silently.
TEST(TapSweepExemptions, NameLevelsThatExist) {
  std::map<std::string, bool> known;
  for (const auto& l : DiscoverLevels()) known[l.name] = true;
  for (const auto& [name, reason] : kAnswerIsATap)
    EXPECT_TRUE(known.count(name)) << name << " is exempted (" << reason << ") but has no file";
}

}  // namespace
