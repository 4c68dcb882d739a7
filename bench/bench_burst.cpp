// The pooled burst's cost: frames of a scene whose 20-piece DestroyEffect is flying, against the
// same scene with the effect at rest in its pool, so that the difference is what a burst adds.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/files/SceneFile.h"
#include "game/framework/DestroyEffect.h"

namespace brimble {
namespace {

DestroyEffect* LoadBurst(benchmark::State& state) {
  Engine::Get().Reset();
  std::string xml =
      "<Scene><Object name=\"Floor\" pos=\"0,-6,0\"><BoxCollider size=\"20,1,20\"/></Object>"
      "<Object name=\"Burst\" active=\"false\"><DestroyEffect/>";
  for (int i = 0; i < 20; ++i)
    xml += "<Object name=\"P\"><Rigidbody/><SphereCollider radius=\"0.2\"/><DestroyBase/></Object>";
  xml += "</Object></Scene>";
  SceneFile::Roots roots;
  std::string error;
  if (!SceneFile::Parse(xml, "bench", roots, error)) {
    state.SkipWithError(error.c_str());
    return nullptr;
  }
  for (auto& r : roots) Scene::Get().Adopt(std::move(r));
  Scene::Get().Frame(1 / 60.f);
  for (const auto& r : Scene::Get().Roots())  // inactive: not found by name
    if (r->Name() == "Burst") return r->GetComponent<DestroyEffect>();
  return nullptr;
}

void BM_BurstFlying(benchmark::State& state) {
  DestroyEffect* burst = LoadBurst(state);
  if (!burst) return;
  for (auto _ : state) {
    if (!burst->active) {
      state.PauseTiming();
      burst->Show({0, 0, 0});
      state.ResumeTiming();
    }
    Scene::Get().Frame(1 / 60.f);
  }
  Engine::Get().Reset();
}
BENCHMARK(BM_BurstFlying)->Unit(benchmark::kMicrosecond);

void BM_BurstAtRest(benchmark::State& state) {
  if (!LoadBurst(state)) return;
  for (auto _ : state) Scene::Get().Frame(1 / 60.f);
  Engine::Get().Reset();
}
BENCHMARK(BM_BurstAtRest)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace brimble

BENCHMARK_MAIN();
