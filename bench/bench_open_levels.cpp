// Opening every shipped level, as the game does it: the game's own main scene runs in a window
// of the --bench size (540 x 960), and each level is shown by the level controller and drawn in
// the same frame. Timed is the tap's work and that frame: reading the level's template (the
// first time), copying it, rasterising its pictures and measuring its texts, and drawing it.
// The budget is one frame (16.7 ms) for every level, the worst of them counts.
//
//   first  a fresh start on a fresh data folder: nothing read, no picture rasterised anywhere
//   again  the same levels once more in the same run
//   disk   after the renderer's textures and fonts were dropped (as when the window's renderer
//          is rebuilt, or at the next start of the game): what the data folder keeps serves
//
// Each level's time goes to standard error as "open <phase> <level> <ms> (shown <ms>)", the
// second the part before the frame. SDL_VIDEODRIVER and SDL_RENDER_DRIVER pick what fills the
// pixels (CI: offscreen and software; under Xvfb, GL).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/files/Log.h"
#include "engine/files/SettingsStore.h"
#include "engine/platform/App.h"
#include "engine/ui/UiRenderer.h"
#include "game/framework/GoManager.h"
#include "game/level/LevelBehaviour.h"
#include "game/level/LevelController.h"

namespace brimble {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void Fail(const std::string& why) {
  std::fprintf(stderr, "bench_open_levels: %s\n", why.c_str());
  std::exit(1);
}

class Game {
 public:
  Game() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    Log::SetStderr(false);
    fs::remove_all(dir_);
    {
      // A player who has every level open.
      SettingsStore store;
      if (!store.Open(dir_)) Fail("cannot make a settings store in " + dir_.string());
      store.SetInt("levelNumber", 1000);
      store.Close();
    }
    AppOptions o;
    o.screenWidth = 540;
    o.screenHeight = 960;
    o.vsync = false;
    o.keyHelp = false;
    o.dataFolder = dir_;
    std::string error;
    if (!App::Init(o, error)) Fail(error);
    Time::targetFrameRate = 1000000;  // unpaced: the frame's own work is what is timed
    for (int i = 0; i < 30; ++i) App::Step();
    lc_ = GoManager::GetController<LevelController>();
    if (!lc_ || lc_->LevelCount() == 0) Fail("the main scene has no levels");
  }
  ~Game() {
    App::Shutdown();
    fs::remove_all(dir_);
  }
  int Count() const { return lc_->LevelCount() + (lc_->videoLevel.IsSet() ? 1 : 0); }
  // Shows level i (the reward level after the regular ones) and draws the frame; milliseconds.
  // `shown` is the part before the frame: reading and copying the level, its objects' Awake.
  double Open(int i, std::string& name, double& shownMs) {
    using Clock = std::chrono::steady_clock;
    const auto t0 = Clock::now();
    const bool shown =
        i < lc_->LevelCount() ? lc_->ShowLevel(i, false) : lc_->ShowVideoLevel(0, false);
    const auto t1 = Clock::now();
    App::Step();
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    shownMs = std::chrono::duration<double, std::milli>(t1 - t0).count();
    LevelBehaviour* level = lc_->currentLevel.get();
    if (!shown || !level) Fail("level " + std::to_string(i + 1) + " did not open");
    name = level->Object()->Name();
    Scene::Get().Destroy(level->Object());
    App::Step();
    return ms;
  }

 private:
  fs::path dir_ = fs::temp_directory_path() / ("brimble-bench-levels-" + std::to_string(getpid()));
  LevelController* lc_ = nullptr;
};

Game& G() {
  static Game g;
  return g;
}

void OpenAll(benchmark::State& state, const char* phase, bool dropTextures) {
  Game& g = G();
  std::vector<double> times;
  std::string worstName;
  double worst = 0;
  for (auto _ : state) {
    if (dropTextures) {
      state.PauseTiming();
      UiRenderer::Get().ReleaseDeviceResources();
      App::Step();
      state.ResumeTiming();
    }
    for (int i = 0; i < g.Count(); ++i) {
      std::string name;
      double shown = 0;
      const double ms = g.Open(i, name, shown);
      std::fprintf(stderr, "open %s %s %.2f (shown %.2f)\n", phase, name.c_str(), ms, shown);
      times.push_back(ms);
      if (ms > worst) {
        worst = ms;
        worstName = name;
      }
    }
  }
  std::sort(times.begin(), times.end());
  state.counters["levels"] = double(g.Count());
  state.counters["worst_ms"] = worst;
  state.counters["median_ms"] = times[times.size() / 2];
  state.counters["over_frame"] =
      double(std::count_if(times.begin(), times.end(), [](double t) { return t > 1000.0 / 60.0; }));
  state.SetLabel("worst " + worstName);
}

void BM_OpenEveryLevel_first(benchmark::State& state) {
  OpenAll(state, "first", false);
}
void BM_OpenEveryLevel_again(benchmark::State& state) {
  OpenAll(state, "again", false);
}
void BM_OpenEveryLevel_disk(benchmark::State& state) {
  OpenAll(state, "disk", true);
}
// In this order: the first pass is the only one that finds nothing made before it.
BENCHMARK(BM_OpenEveryLevel_first)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_OpenEveryLevel_again)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_OpenEveryLevel_disk)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace brimble

BENCHMARK_MAIN();
