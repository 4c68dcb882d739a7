// Test helper for the level programs: the level files on disk, and one headless run of the
// brimble binary on a driver script in a data folder seeded as a player who has opened every
// level.
#pragma once
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "engine/files/SettingsStore.h"
#include "tests/read_all.h"

namespace brimble::test {

struct LevelFile {
  std::string name;  // file stem, which is also its root object's name
  bool reward = false;
};

inline const std::filesystem::path& AssetsDir() {
  static const std::filesystem::path dir = BRIMBLE_ASSETS_DIR;
  return dir;
}

inline std::filesystem::path SolutionsDir() { return AssetsDir() / "levels" / "solutions"; }

// Every level file, found on disk, so a new level is covered without touching a test.
inline std::vector<LevelFile> DiscoverLevels() {
  namespace fs = std::filesystem;
  std::vector<LevelFile> out;
  for (const auto& e : fs::directory_iterator(AssetsDir() / "levels")) {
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

// The first regular level, which leads to the reward level when one is due.
inline std::string FirstRegularLevel() {
  for (const auto& l : DiscoverLevels())
    if (!l.reward) return l.name;
  return "";
}

// The start of a driver that opens a level as a player meets it: from the selection, or for the
// reward level from the first level's victory panel.
inline std::string OpenLevel(const LevelFile& level) {
  if (!level.reward) return "level " + level.name + "\n";
  const std::string first = FirstRegularLevel();
  return "level " + first + "\ninclude " + (SolutionsDir() / (first + ".txt")).string() +
         "\nwait 3\ntap NextBtn\nwait 0.5\nexpect visible " + level.name + "\n";
}

// A player who has opened every level; for the reward level, one whose next transition is due
// to offer it (two transitions since the last one, no keys).
inline bool SeedPlayer(const std::filesystem::path& dir, bool reward) {
  SettingsStore store;
  if (!store.Open(dir)) return false;
  store.SetInt("levelNumber", 1000);
  if (reward) store.SetInt("VideoOffset", 2);
  store.Close();
  return true;
}

// Runs the binary on a driver script in `dir`, its data folder; returns its exit code. Standard
// output and error go to out.txt and err.txt there.
inline int RunDriver(const std::filesystem::path& dir, const std::string& driver,
                     const std::string& screen, const std::string& lang) {
  const std::filesystem::path script = dir / "driver.txt";
  std::ofstream(script) << driver;
  const std::string cmd =
      std::string("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '") + BRIMBLE_BINARY +
      "' --headless --ads fill --clock 2026-03-02T10:00:00 --screen " + screen + " --lang " +
      lang + " --data-dir '" + dir.string() + "' --script '" + script.string() + "' >'" +
      (dir / "out.txt").string() + "' 2>'" + (dir / "err.txt").string() + "'";
  const int status = std::system(cmd.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// How many times the run's log says a level was completed.
inline size_t Completions(const std::filesystem::path& dir) {
  const std::string log = ReadAll(dir / "brimble.log");
  size_t n = 0;
  for (size_t at = log.find("LevelCompleted\n"); at != std::string::npos;
       at = log.find("LevelCompleted\n", at + 1))
    if (at == 0 || log[at - 1] == '\n') ++n;
  return n;
}

}  // namespace brimble::test
