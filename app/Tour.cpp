// The headless tour. It drives the game only through input (the script runner's taps), and reads
// game state only to know which level is showing and to report on it.
#include "app/Tour.h"

#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <sstream>

#include "app/Program.h"
#include "app/Script.h"
#include "app/ScriptRunner.h"
#include "engine/core/SceneObject.h"
#include "engine/files/Log.h"
#include "engine/files/Resources.h"
#include "engine/platform/App.h"
#include "engine/platform/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/framework/GameController.h"
#include "game/framework/GoManager.h"
#include "game/framework/UIManager.h"
#include "game/level/LevelBehaviour.h"
#include "game/level/LevelController.h"
#include "game/level/LevelSelectPanel.h"
#include "game/level/TitleBehaviour.h"
#include "game/level/VictoryPanel.h"

namespace brimble {

std::filesystem::path SolutionsFolder() {
  return Resources::Root() / "levels" / "solutions";
}
std::filesystem::path SolutionFile(const std::string& levelName) {
  return SolutionsFolder() / (levelName + ".txt");
}
std::filesystem::path WrongMoveFile(const std::string& levelName) {
  return SolutionsFolder() / (levelName + ".wrong.txt");
}

namespace {

constexpr int kFps = script::Runner::kFramesPerSecond;
constexpr int kCompleteFrames = 10 * kFps;  // a solution's last move completes the level by then
constexpr int kVictoryFrames = 10 * kFps;   // the victory panel follows 2 s after completion

// A new folder below the system's temporary folder, so the tour always starts as a new player.
std::filesystem::path NewTempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "brimble-tour-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return {};
  return pattern;
}

std::string TitleOf(const LevelBehaviour& level) {
  for (auto* t : level.Object()->GetComponentsInChildren<TitleBehaviour>(true))
    if (const Text* label = t->Object()->GetComponent<Text>()) return label->text;
  return "(no title)";
}

std::string Seconds(float s) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(s));
  return buf;
}

bool Shown(const Component* c) {
  return c && c->Object()->ActiveInTree();
}

class Tour {
 public:
  Tour(std::ostream& out, std::ostream& err) : out_(out), err_(err), runner_(host_, err) {}

  // `keepShots`: the screenshots stay in `folder` and the last line says where.
  int Run(const std::filesystem::path& folder, bool keepShots) {
    folder_ = folder;
    keepShots_ = keepShots;
    host_.Frame();  // the first frame runs the start-up checks (texts against templates)
    if (host_.Quitting()) return cli::kExitFailed;  // the game stopped itself; the caller says why
    auto* lc = GoManager::GetController<LevelController>();
    if (!lc) {
      err_ << "tour: the main scene has no level controller\n";
      return cli::kExitFailed;
    }
    if (!RunText("level 1", "tour")) return cli::kExitFailed;

    int played = 0;
    float total = 0;
    // Each level once, plus the reward levels slipped in between; the bound only stops a game
    // that would keep offering levels forever.
    const int bound = 2 * lc->LevelCount() + 2;
    for (int step = 0; step < bound; ++step) {
      LevelBehaviour* level = lc->currentLevel.get();
      if (!level) break;
      const std::string name = level->Object()->Name();
      const bool reward = level->isRewardLevel;
      const int position = lc->currentIndex + 1;
      // Read now: a solution that runs on past its completion outlives the level it played.
      const std::string title = TitleOf(*level);
      level = nullptr;

      script::Script s;
      std::string error;
      if (!script::ParseFile(SolutionFile(name), s, error)) {
        err_ << "tour: " << error << "\n";
        return cli::kExitMisuse;
      }
      Log::Capture capture;
      char shot[64];
      std::snprintf(shot, sizeof shot, "tour-%02d-%s.png", played + 1, name.c_str());
      runner_.ScreenshotBeforeLastMove(folder_ / shot);
      const script::Result r = runner_.Run(s);
      for (int i = 0; i < kCompleteFrames && !capture.Has("LevelCompleted") && !host_.Quitting();
           ++i)
        host_.Frame();
      if (!r.Passed() || !capture.Has("LevelCompleted")) {
        err_ << "tour: "
             << (reward ? std::string("the reward level") : "level " + std::to_string(position))
             << " (" << name << ") was not completed by " << SolutionFile(name).string() << "\n";
        return cli::kExitFailed;
      }
      ++played;
      total += GameController::leveltimer;
      out_ << (reward ? std::string("Reward level") : "Level " + std::to_string(position)) << ": "
           << title << " (" << Seconds(GameController::leveltimer) << " s)" << std::endl;
      if (!NextLevel(*lc)) return cli::kExitFailed;
      if (Shown(UIManager::GetPanel<LevelSelectPanel>())) break;
    }
    if (!Shown(UIManager::GetPanel<LevelSelectPanel>())) {
      err_ << "tour: the level selection is not shown after the last level\n";
      return cli::kExitFailed;
    }
    out_ << "Tour: " << played << " levels solved in " << Seconds(total) << " s of play";
    if (keepShots_) out_ << "; screenshots in " << folder_.string();
    out_ << std::endl;
    return cli::kExitOk;
  }

 private:
  bool RunText(const std::string& text, const std::string& name) {
    script::Script s;
    std::string error;
    if (!script::Parse(text, name, s, error)) {
      err_ << error << "\n";
      return false;
    }
    return runner_.Run(s).Passed();
  }

  // Waits for the victory panel and taps its next button, as a player would.
  bool NextLevel(LevelController& lc) {
    auto* victory = UIManager::GetPanel<VictoryPanel>();
    for (int i = 0; i < kVictoryFrames && !host_.Quitting(); ++i) {
      if (Shown(victory) && victory->nextbtnBtn && Shown(victory->nextbtnBtn.get()) &&
          lc.currentLevel.get() == nullptr) {
        // Let the entrance finish before the tap, as a player would see it first.
        for (int f = 0; f < kFps / 2; ++f) host_.Frame();
        const Vec2 p = EventSystem::ScreenRectOf(*victory->nextbtnBtn->Object()).Center();
        std::ostringstream at;
        at << "tap @" << p.x << "," << p.y;
        if (!RunText(at.str(), "tour")) return false;
        for (int f = 0; f < kFps / 2; ++f) host_.Frame();
        return true;
      }
      host_.Frame();
    }
    err_ << "tour: the victory panel did not offer the next level\n";
    return false;
  }

  std::ostream& out_;
  std::ostream& err_;
  AppHost host_;
  script::Runner runner_;
  std::filesystem::path folder_;
  bool keepShots_ = false;
};

}  // namespace

int RunTour(const cli::Options& options, std::ostream& out, std::ostream& err) {
  cli::Options o = options;
  o.headless = true;
  // A tour on a folder of its own making cleans it away afterwards (some 14 MB of screenshots)
  // unless it failed, when the log and the shots are what tells why.
  const bool temporary = o.dataDir.empty();
  if (temporary) {
    const auto folder = NewTempFolder();
    if (folder.empty()) {
      err << "tour: cannot make a temporary data folder\n";
      return cli::kExitFailed;
    }
    o.dataDir = folder.string();
  }
  ApplyAdOptions(o);
  std::string error;
  if (!App::Init(ToAppOptions(o), error)) {
    err << "brimble: " << error << "\n";
    return cli::kExitFailed;
  }
  int code = Tour(out, err).Run(o.dataDir, !temporary);
  App::Shutdown();
  if (o.dumpSettings) DumpSettings(out);
  if (o.dumpReminders) DumpReminders(out);
  if (!App::Failure().empty()) {  // the game stopped itself on a content error
    err << "brimble: " << App::Failure() << "\n";
    code = cli::kExitFailed;
  }
  if (temporary) {
    if (code == cli::kExitOk) {
      std::error_code ec;
      std::filesystem::remove_all(o.dataDir, ec);
    } else {
      err << "tour: its data folder (the log and the screenshots) is kept in " << o.dataDir << "\n";
    }
  }
  return code;
}

}  // namespace brimble
