// The brimble command line: what the player or a test asked for, checked before anything starts.
#pragma once
#include <iosfwd>
#include <optional>
#include <string>

#include "engine/core/Clock.h"

namespace brimble::cli {

struct Options {
  bool headless = false;        // no window, no audio device, fixed 60 frames per game second
  std::string dataDir;          // empty: the per-user data folder (the tour: a new temporary one)
  std::optional<int> language;  // platform language code from --lang
  int screenWidth = 0;          // 0: the default for the mode
  int screenHeight = 0;
  std::optional<DateTime> clock;  // the device's local time at start
  std::optional<bool> adsFill;    // --ads: videos and interstitials available or not
  std::string script;             // input script to run, then exit with its result
  bool dumpSettings = false;      // print the settings store as JSON at exit
  bool debug = false;             // the debug overlay and test panel on from the start
  bool dumpReminders = false;     // print the pending reminders, one JSON object a line, at exit
  std::string deliverReminder;    // run by a reminder's timer: show it, then exit
  std::string fromReminder;       // the player opened the game from this reminder
  bool tour = false;              // play every level through its solution, headless
  std::string benchScene;         // --bench SCENE
  int benchFrames = 0;            // --frames N
  bool components = false;        // print the component reference and exit
  // The kill test's stop: SIGKILL right after the Nth write reaches the settings file (0: never).
  unsigned long long killAfterWrites = 0;
  bool verbose = false;           // every diagnostic line on stderr, not only warnings
};

// Exit codes of the program.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;  // a script expectation failed (or its target was missing)
inline constexpr int kExitMisuse = 2;  // bad option or value, or a malformed script

// Parses argv. Returns -1 when the program should go on with `out`; otherwise the exit code
// (0 after --help or --version, printed to `msg`; 2 for a bad option, one line on `err`).
int Parse(int argc, const char* const* argv, Options& out, std::ostream& msg, std::ostream& err);

}  // namespace brimble::cli
