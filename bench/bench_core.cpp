// Core engine costs: one frame over many idle components, and copying a template with internal
// references, at several sizes so that the growth can be read off.
#include <benchmark/benchmark.h>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

namespace brimble {
namespace {

class Idle : public Extends<Idle, Component> {
 public:
  void Update() override {}
};

class Linked : public Extends<Linked, Component> {
 public:
  int value = 1;
  Ref<SceneObject> target;
  Ref<Linked> peer;
  void Awake() override { ++awakes; }
  static inline long awakes = 0;
};

const TypeRegistration<Idle> regIdle("BenchIdle", [](auto&) {});
const TypeRegistration<Linked> regLinked("BenchLinked", [](auto& t) {
  t.Field("value", &Linked::value).Field("target", &Linked::target).Field("peer", &Linked::peer);
});

// N components on N/10 objects of 10 each, in a two-level tree.
void BM_FrameIdleComponents(benchmark::State& state) {
  Scene::Get().Clear();
  Time::Reset();
  const int n = static_cast<int>(state.range(0));
  SceneObject* root = Scene::Get().CreateObject("root");
  for (int i = 0; i < n / 10; ++i) {
    SceneObject* o = root->AddChild("o");
    for (int k = 0; k < 10; ++k) o->AddComponent<Idle>();
  }
  Scene::Get().Frame(1 / 60.f);  // first-frame steps out of the way
  for (auto _ : state) Scene::Get().Frame(1 / 60.f);
  state.SetComplexityN(n);
  Scene::Get().Clear();
}
BENCHMARK(BM_FrameIdleComponents)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity();

// A template of `objects` objects with two components each and objects/2 internal references.
std::unique_ptr<SceneObject> MakeTemplate(int objects) {
  auto root = std::make_unique<SceneObject>("tpl");
  std::vector<SceneObject*> all{root.get()};
  for (int i = 1; i < objects; ++i)
    all.push_back(all[static_cast<size_t>(i - 1) / 4]->AddChild("n"));
  std::vector<Linked*> comps;
  for (SceneObject* o : all) {
    comps.push_back(o->AddComponent<Linked>());
    o->AddComponent<Idle>();
  }
  for (size_t i = 0; i < comps.size(); i += 2) {
    comps[i]->target = all[(i * 7) % all.size()];
    comps[i]->peer = comps[(i * 13 + 1) % comps.size()];
  }
  return root;
}

void BM_CopyTemplate(benchmark::State& state) {
  Scene::Get().Clear();
  const int objects = static_cast<int>(state.range(0));
  auto tpl = MakeTemplate(objects);
  SceneObject* parent = Scene::Get().CreateObject("parent");
  for (auto _ : state) {
    SceneObject* copy = Scene::Get().Instantiate(*tpl, parent);
    benchmark::DoNotOptimize(copy);
    state.PauseTiming();
    Scene::Get().Destroy(copy);
    state.ResumeTiming();
  }
  state.SetComplexityN(objects);
  state.counters["components"] = objects * 2;
  state.counters["refs"] = objects;  // a target and a peer on every other object
  Scene::Get().Clear();
}
BENCHMARK(BM_CopyTemplate)
    ->Arg(50)
    ->Arg(200)
    ->Arg(800)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity();

}  // namespace
}  // namespace brimble

BENCHMARK_MAIN();
