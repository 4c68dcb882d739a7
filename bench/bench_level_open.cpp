// Opening a level: from the tap on its button to the frame that shows it, for a level of 200
// objects (bench/scenes/Level200.xml, written by bench/make_level200.py). The level controller
// does what is timed here: on the tap it reads the level's template (the first time only),
// copies it under the level canvas, and the same frame draws it. The budget is one frame.
//
// The window is the size of the --bench one (540 x 960); SDL_VIDEODRIVER and SDL_RENDER_DRIVER
// pick what fills its pixels (CI: the offscreen driver and the software renderer; under Xvfb,
// software GL). BRIMBLE_BENCH_SCREEN=WxH asks for another size. `first` opens the level as
// the first time after a start: its template is read from the file and every picture in it is
// rasterised from its SVG; `again` opens it once more, template and pictures kept.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/files/Log.h"
#include "engine/files/SceneFile.h"
#include "engine/platform/App.h"
#include "engine/ui/UiRenderer.h"

namespace brimble {
namespace {

namespace fs = std::filesystem;

// The level canvas the controller opens levels in, and a label, as the level selection has.
constexpr const char* kCanvas = R"(<Scene>
  <Object name="[Scenes]"><Object name="UI_Camera"><UiCamera/></Object></Object>
  <Object name="[UI]">
    <Canvas/>
    <Object name="Levels" rect="anchorMin=0,0 anchorMax=1,1 size=0,0"/>
    <Object name="Caption" rect="anchor=0.5,1 pos=0,-100 size=600,80"><Text text="Levels"/></Object>
  </Object>
</Scene>)";

[[noreturn]] void Fail(const std::string& why) {
  std::fprintf(stderr, "bench_level_open: %s\n", why.c_str());
  std::exit(1);
}

double Ms(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since)
      .count();
}

class Window {
 public:
  Window() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    Log::SetStderr(false);
    AppOptions o;
    o.screenWidth = 540;
    o.screenHeight = 960;
    if (const char* size = std::getenv("BRIMBLE_BENCH_SCREEN"))
      if (std::sscanf(size, "%dx%d", &o.screenWidth, &o.screenHeight) != 2)
        Fail(std::string("BRIMBLE_BENCH_SCREEN: expected WxH, got ") + size);
    o.vsync = false;
    o.dataFolder = dir_;
    std::string error;
    if (!App::Init(o, error)) Fail(error);
    Time::targetFrameRate = 1000000;  // unpaced: the frame's own work is what is timed
    SceneFile::Roots roots;
    if (!SceneFile::Parse(kCanvas, "canvas", roots, error)) Fail(error);
    Scene::Get().LoadScene(std::move(roots));
    App::Step();
    App::Step();
    levels_ = Scene::Get().Find("[UI]/Levels");
    std::ifstream in(BRIMBLE_BENCH_SCENES "/Level200.xml", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    text_ = text.str();
    if (!levels_) Fail("no level canvas");
    if (text_.empty()) Fail("cannot read " BRIMBLE_BENCH_SCENES "/Level200.xml");
  }
  ~Window() {
    App::Shutdown();
    fs::remove_all(dir_);
  }
  // Reads the template as the lazy level list does on the first tap of a level.
  std::unique_ptr<SceneObject> ReadTemplate() const {
    SceneFile::Roots roots;
    std::string error;
    if (!SceneFile::Parse(text_, "Level200.xml", roots, error)) Fail(error);
    if (roots.size() != 1) Fail("Level200.xml: a level has one root object");
    return std::move(roots.front());
  }
  SceneObject* Open(const SceneObject& tpl) { return Scene::Get().Instantiate(tpl, levels_); }
  void Close(SceneObject* level) {
    Scene::Get().Destroy(level);
    App::Step();
  }

 private:
  fs::path dir_ = fs::temp_directory_path() / ("brimble-bench-open-" + std::to_string(getpid()));
  SceneObject* levels_ = nullptr;
  std::string text_;
};

Window& W() {
  static Window w;
  return w;
}

void Report(benchmark::State& state, double read, double copy, double frame, double total) {
  const double n = static_cast<double>(state.iterations());
  state.counters["read_ms"] = read / n;
  state.counters["copy_ms"] = copy / n;
  state.counters["frame_ms"] = frame / n;
  state.counters["worst_ms"] = total;
}

void BM_OpenLevel200_first(benchmark::State& state) {
  Window& w = W();
  double read = 0, copy = 0, frame = 0, worst = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // As after a start: nothing of the level read, none of its pictures made yet (the label's
    // font and picture come back first, as the level selection had them).
    UiRenderer::Get().ReleaseDeviceResources();
    App::Step();
    state.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    auto tpl = w.ReadTemplate();
    const auto t1 = std::chrono::steady_clock::now();
    SceneObject* level = w.Open(*tpl);
    const auto t2 = std::chrono::steady_clock::now();
    App::Step();
    const double all = Ms(t0);
    read += std::chrono::duration<double, std::milli>(t1 - t0).count();
    copy += std::chrono::duration<double, std::milli>(t2 - t1).count();
    frame += Ms(t2);
    worst = std::max(worst, all);
    state.PauseTiming();
    w.Close(level);
    state.ResumeTiming();
  }
  Report(state, read, copy, frame, worst);
}
BENCHMARK(BM_OpenLevel200_first)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_OpenLevel200_again(benchmark::State& state) {
  Window& w = W();
  auto tpl = w.ReadTemplate();
  w.Close(w.Open(*tpl));  // its pictures made once
  double copy = 0, frame = 0, worst = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    SceneObject* level = w.Open(*tpl);
    const auto t1 = std::chrono::steady_clock::now();
    App::Step();
    copy += std::chrono::duration<double, std::milli>(t1 - t0).count();
    frame += Ms(t1);
    worst = std::max(worst, Ms(t0));
    state.PauseTiming();
    w.Close(level);
    state.ResumeTiming();
  }
  Report(state, 0, copy, frame, worst);
}
BENCHMARK(BM_OpenLevel200_again)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace
}  // namespace brimble

BENCHMARK_MAIN();
