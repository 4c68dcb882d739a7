// The brimble program: command line to App options, the run itself, the exit code.
#include "app/Program.h"

#include <csignal>
#include <iostream>
#include <nlohmann/json.hpp>

#include "app/ComponentReference.h"
#include "app/Tour.h"
#include "engine/files/FolderLock.h"
#include "engine/files/Log.h"
#include "engine/files/SettingsStore.h"
#include "engine/platform/App.h"
#include "engine/platform/Bench.h"
#include "engine/platform/Device.h"
#include "engine/platform/plugins/DesktopAdNetwork.h"
#include "engine/platform/plugins/LocalNotifications.h"
#include "game/framework/GameReset.h"

namespace brimble {

AppOptions ToAppOptions(const cli::Options& o) {
  AppOptions a;
  a.headless = o.headless;
  a.screenWidth = o.screenWidth;
  a.screenHeight = o.screenHeight;
  if (!o.dataDir.empty()) a.dataFolder = o.dataDir;
  a.language = o.language;
  a.startClock = o.clock;
  a.debug = o.debug;
  return a;
}

void ApplyAdOptions(const cli::Options& o) {
  if (o.adsFill)
    DesktopAdNetwork::SetFill(*o.adsFill ? DesktopAdNetwork::Fill::Always
                                         : DesktopAdNetwork::Fill::Never);
}

void AppHost::Frame() {
  App::Step();
}
void AppHost::SetFocus(bool focused) {
  App::SimulateFocus(focused);
}
void AppHost::Quit() {
  App::RequestQuit();
}
bool AppHost::Quitting() const {
  return App::QuitRequested() || !App::Running();
}

void DumpSettings(std::ostream& out) {
  // The App closes the store when it shuts down; what the player keeps is what is in the file.
  // A file that cannot be written is still read: what it holds is shown all the same.
  SettingsStore store;
  if (!Device::DataFolder().empty()) {
    store.Open(Device::DataFolder());
    out << store.DumpJson() << "\n";
    return;
  }
  out << SettingsStore::Get().DumpJson() << "\n";
}

void DumpReminders(std::ostream& out) {
  // Read back from the data folder's list, as the desktop's timers will find it.
  for (const auto& p : LocalNotifications::Pending()) {
    const nlohmann::ordered_json j = {{"id", p.id},
                                      {"time", LocalClock::Format(p.time)},
                                      {"category", p.content.categoryId},
                                      {"title", p.content.title},
                                      {"body", p.content.body},
                                      {"badge", p.content.badge}};
    out << j.dump(-1, ' ', false) << "\n";
  }
}

namespace {

// The game stopped itself on a content error (App::Fail): say so and fail, whatever the mode.
int Failed(int code, std::ostream& err) {
  if (App::Failure().empty()) return code;
  err << "brimble: " << App::Failure() << "\n";
  return cli::kExitFailed;
}

int RunScript(const cli::Options& o, std::ostream& out, std::ostream& err) {
  // The whole script is read before anything starts: a malformed line costs no frame.
  script::Script s;
  std::string error;
  if (!script::ParseFile(o.script, s, error)) {
    err << error << "\n";
    return cli::kExitMisuse;
  }
  ApplyAdOptions(o);
  if (!App::Init(ToAppOptions(o), error)) {
    err << "brimble: " << error << "\n";
    return cli::kExitFailed;
  }
  AppHost host;
  script::Runner runner(host, err);
  const script::Result r = runner.Run(s);
  App::Shutdown();
  if (o.dumpSettings) DumpSettings(out);
  if (o.dumpReminders) DumpReminders(out);
  if (!r.Passed()) err << o.script << ": " << r.Summary() << "\n";
  return Failed(r.Passed() ? cli::kExitOk : cli::kExitFailed, err);
}

int RunPlay(const cli::Options& o, std::ostream& out, std::ostream& err) {
  ApplyAdOptions(o);
  std::string error;
  if (!App::Init(ToAppOptions(o), error)) {
    err << "brimble: " << error << "\n";
    return cli::kExitFailed;
  }
  const int code = App::Run();
  if (o.dumpSettings) DumpSettings(out);
  if (o.dumpReminders) DumpReminders(out);
  return Failed(code, err);
}

}  // namespace

int RunProgram(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  cli::Options o;
  const int code = cli::Parse(argc, argv, o, out, err);
  if (code >= 0) return code;
  Log::SetVerbose(o.verbose);
  if (o.components) {
    PrintComponentReference(out);
    return cli::kExitOk;
  }
  if (!o.benchScene.empty()) return RunBench(o.benchScene, o.benchFrames);
  if (const unsigned long long n = o.killAfterWrites; n > 0) {
    SettingsStore::Get().OnWritten([n](unsigned long long written) {
      if (written >= n) ::raise(SIGKILL);
    });
  }
  if (!o.deliverReminder.empty()) {
    if (!o.dataDir.empty()) Device::SetDataFolder(o.dataDir);
    return LocalNotifications::Deliver(o.deliverReminder);
  }
  if (!o.fromReminder.empty()) {
    // The player opened a reminder while the game runs: that copy comes forward and hears it;
    // this one, which could not start on the same folder, leaves quietly.
    if (!o.dataDir.empty()) Device::SetDataFolder(o.dataDir);
    FolderLock probe;
    std::string why;
    if (probe.Take(Device::DataFolder(), why) == FolderLock::Result::kHeld &&
        LocalNotifications::HandOver(o.fromReminder)) {
      err << "brimble: the game is already open; it is brought forward\n";
      return cli::kExitOk;
    }
    probe.Release();
    LocalNotifications::ReportOpened(o.fromReminder);
  }
  // Every run of the game starts from the game's fresh state, also the second run of a process
  // (the tests drive the program in-process).
  ResetGameState();
  if (o.tour) return RunTour(o, out, err);
  if (!o.script.empty()) return RunScript(o, out, err);
  return RunPlay(o, out, err);
}

}  // namespace brimble
