// The brimble program behind main(): reads the command line, starts the App in the mode asked
// for (window, headless, script, tour, bench) and turns the outcome into the exit code.
#pragma once
#include <iosfwd>

#include "app/Cli.h"
#include "app/ScriptRunner.h"

namespace brimble {

struct AppOptions;

// Everything main() does. `out` takes what was asked for (help, tour lines, settings JSON),
// `err` the refusals and failed expectations. Returns the exit code.
int RunProgram(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

// The App options a command line asks for.
AppOptions ToAppOptions(const cli::Options& o);
// Sets the desktop ad network as the command line asks (before the App starts).
void ApplyAdOptions(const cli::Options& o);

// The running App as a script host.
class AppHost : public script::Host {
 public:
  void Frame() override;
  void SetFocus(bool focused) override;
  void Quit() override;
  bool Quitting() const override;
};

// Prints the settings store's keys and values as one JSON line, as they are on disk in `dataDir`
// once the App has shut down (what a player's next start would find).
void DumpSettings(std::ostream& out);
// Prints the data folder's pending reminders, one JSON object a line in the order they were
// scheduled: "id", "time" (local), "category", "title", "body", "badge".
void DumpReminders(std::ostream& out);

}  // namespace brimble
