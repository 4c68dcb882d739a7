// What the debug overlay costs a player who never opens it: frames of the shipped main scene
// with the tester's panel and its switch in place (the overlay off) against the same scene with
// both taken out. The two should be the same within noise.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/files/Log.h"
#include "engine/files/SceneFile.h"
#include "engine/files/SettingsStore.h"
#include "engine/platform/Device.h"

namespace brimble {
namespace {

void RunMain(benchmark::State& state, bool withDebugTools) {
  Log::SetStderr(false);
  Engine::Get().Reset();
  const auto dir = std::filesystem::temp_directory_path() /
                   ("brimble-bench-debug-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  Device::SetHeadless(true);
  Device::SetDataFolder(dir);
  SettingsStore::Get().Open(dir);
  std::string error;
  if (!SceneFile::LoadScene("scenes/Main", error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  if (!withDebugTools)
    for (const auto& root : Scene::Get().Roots())
      for (const char* name : {"TestPanel", "DebugSwitch"})
        if (SceneObject* o = root->FindInTree(name)) Scene::Get().Destroy(o);
  for (int i = 0; i < 120; ++i) Scene::Get().Frame(1 / 60.f);  // start-up out of the way
  for (auto _ : state) Scene::Get().Frame(1 / 60.f);
  Engine::Get().Reset();
  SettingsStore::Get().Close();
  std::filesystem::remove_all(dir);
}

void BM_MainScene_DebugToolsOff(benchmark::State& state) {
  RunMain(state, true);
}
void BM_MainScene_WithoutDebugTools(benchmark::State& state) {
  RunMain(state, false);
}
BENCHMARK(BM_MainScene_DebugToolsOff);
BENCHMARK(BM_MainScene_WithoutDebugTools);

}  // namespace
}  // namespace brimble

BENCHMARK_MAIN();
