// The level toolkit's own per-frame cost: a level of 300 idle action and counter components
// against the same tree with components that do nothing, so that the difference is the toolkit's
// share of the frame. (The burst's cost is measured in bench_burst.)
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/files/SceneFile.h"

namespace brimble {
namespace {

class Nothing : public Extends<Nothing, Component> {
 public:
  void Update() override {}
};
const TypeRegistration<Nothing> regNothing("BenchNothing", [](auto&) {});

// Every kind of action and counter a level places, those with a per-frame part included, in
// their idle state (flags clear).
const char* const kKinds[] = {
    "Event_Move",          "Event_Translate",    "Event_ColorBlink",  "Event_ChangeImageFillAmount",
    "ChangeFillamt",       "CountDownBehavoiur", "Event_ChangeScale", "Event_ChangePosGlide",
    "Event_Exchange",      "Event_DelayEvent",   "NumberPlus",        "Event_CheckBoolDo",
    "Event_ShowTureFalse", "Event_SpriteChange", "Event_ChangeText",  "MutilBoolBehaviour",
};

// 300 components on 30 UI objects with a picture and a label each.
std::string LevelXml(bool toolkit) {
  std::string xml = "<Scene><Object name=\"Level\">";
  int placed = 0;
  for (int o = 0; o < 30; ++o) {
    xml += "<Object name=\"O" + std::to_string(o) + "\" rect=\"size=100,100\"><Image/><Text/>";
    for (int k = 0; k < 10; ++k, ++placed) {
      const char* kind = toolkit ? kKinds[placed % std::size(kKinds)] : "BenchNothing";
      xml += std::string("<") + kind + "/>";
    }
    xml += "</Object>";
  }
  return xml + "</Object></Scene>";
}

void RunIdle(benchmark::State& state, bool toolkit) {
  Scene::Get().Clear();
  Time::Reset();
  SceneFile::Roots roots;
  std::string error;
  if (!SceneFile::Parse(LevelXml(toolkit), "bench", roots, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto& r : roots) Scene::Get().Adopt(std::move(r));
  Scene::Get().Frame(1 / 60.f);  // first-frame steps out of the way
  for (auto _ : state) Scene::Get().Frame(1 / 60.f);
  Scene::Get().Clear();
}

void BM_Idle300Toolkit(benchmark::State& state) {
  RunIdle(state, true);
}
void BM_Idle300Nothing(benchmark::State& state) {
  RunIdle(state, false);
}
BENCHMARK(BM_Idle300Toolkit)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Idle300Nothing)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace brimble
BENCHMARK_MAIN();
