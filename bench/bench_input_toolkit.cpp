// The input half of the level toolkit at rest: a level of 100 trigger and drag components, nobody
// touching the screen, against the same tree with components that do nothing, so that the
// difference is the toolkit's own share of the frame (budget: 0.1 ms).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/files/SceneFile.h"
#include "engine/input/Input.h"
#include "engine/platform/Device.h"

namespace brimble {
namespace {

class Nothing : public Extends<Nothing, Component> {
 public:
  void Update() override {}
};
const TypeRegistration<Nothing> regNothing("BenchInputNothing", [](auto&) {});

// Every trigger and drag a level places, in the state a level leaves them in until touched.
const char* const kKinds[] = {
    "TouchDownEventBehaviour",
    "TouchHoldBehaviour",
    "OnMouseDownAny",
    "DoubleTouchBehaviour",
    "PadBehaviour",
    "OnSwipeBehaviour",
    "DoubleSwipeBehaviour",
    "DoubleDragUpBehaivour",
    "PinchBehaviour",
    "ScaleBehaviour",
    "OnMobileShakeBehaviour",
    "AccelerationBehaviour",
    "OnTriggerBehaviour",
    "On2DTriggerBehaviour",
    "OnAwayFromBehaviour",
    "DragToTarget",
    "MoveToBehaviour",
    "DragToMerge",
    "HorizontalDrag",
    "VerticalDrag",
    "DragBackFront",
    "PosClampBehaviour",
};

// 100 pictures with one component each (and the pinch recogniser on every picture, both ways,
// since it is the engine's and not the toolkit's).
std::string LevelXml(bool toolkit) {
  std::string xml =
      "<Scene><Object name=\"[Scenes]\"><Object name=\"UI_Camera\"><UiCamera/></Object></Object>"
      "<Object name=\"[UI]\"><Canvas/><Object name=\"Level\" rect=\"anchorMin=0,0 anchorMax=1,1 "
      "size=0,0\">";
  for (int o = 0; o < 100; ++o) {
    const char* kind = toolkit ? kKinds[o % std::size(kKinds)] : "BenchInputNothing";
    xml += "<Object name=\"O" + std::to_string(o) + "\" rect=\"pos=" + std::to_string(o * 7 - 350) +
           ",0 size=100,100\"><Image/><PinchGesture/><" + kind + "/></Object>";
  }
  return xml + "</Object></Object></Scene>";
}

void RunIdle(benchmark::State& state, bool toolkit) {
  Scene::Get().Clear();
  Time::Reset();
  Input::Reset();
  Device::SetScreenSize(1080, 1920);
  SceneFile::Roots roots;
  std::string error;
  if (!SceneFile::Parse(LevelXml(toolkit), "bench", roots, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto& r : roots) Scene::Get().Adopt(std::move(r));
  Scene::Get().Frame(1 / 60.f);  // first-frame steps out of the way
  for (auto _ : state) {
    Input::BeginFrame();
    Scene::Get().Frame(1 / 60.f);
  }
  Scene::Get().Clear();
}

void BM_IdleInput100Toolkit(benchmark::State& state) {
  RunIdle(state, true);
}
void BM_IdleInput100Nothing(benchmark::State& state) {
  RunIdle(state, false);
}
BENCHMARK(BM_IdleInput100Toolkit)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IdleInput100Nothing)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace brimble
BENCHMARK_MAIN();
