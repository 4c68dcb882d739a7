// What one frame of the Tween service costs with many live tweens: the game runs a few dozen at
// once, so this measures the headroom and that the cost grows linearly with the count
// (per_tween stays flat from 1,000 to 10,000; the fitted complexity reports O(N)).
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"

namespace {

using namespace brimble;

void Clean() {
  Tween::KillAll();
  Scene::Get().Clear();
  Time::Reset();
  Tween::Update();  // recycles the killed records
}

// Endless tweens never finish, so the live count stays at N for the whole run.
void StartMoves(int n) {
  for (int i = 0; i < n; ++i) {
    SceneObject* o = Scene::Get().CreateObject("Mover");
    Tween::LocalMove(o, {1, 2, 0}, 1.f + 0.001f * static_cast<float>(i))
        .SetLoops(-1, LoopType::Yoyo)
        .SetEase(Ease::OutBack);
  }
}

// A game-like mix: moves, shortest-way rotations, paths and two-step sequences.
void StartMix(int n) {
  for (int i = 0; i < n; ++i) {
    SceneObject* o = Scene::Get().CreateObject("Thing");
    switch (i % 4) {
      case 0:
        Tween::Move(o, {3, 1, 0}, 1.3f).SetLoops(-1, LoopType::Yoyo);
        break;
      case 1:
        Tween::LocalRotate(o, {0, 0, 170}, 0.7f).SetLoops(-1, LoopType::Yoyo);
        break;
      case 2:
        Tween::Path(o, {{1, 0, 0}, {1, 1, 0}, {0, 2, 0}}, 2.f, 10, true)
            .SetEase(Ease::Linear)
            .SetLoops(-1, LoopType::Yoyo);
        break;
      default: {
        Sequence s = Tween::NewSequence(o);
        s.Append(Tween::Scale(o, 0.8f, 0.3f)).Join(Tween::LocalMoveY(o, 0.8f, 0.3f));
        s.Append(Tween::Scale(o, 1.f, 0.2f)).SetLoops(-1, LoopType::Restart);
        break;
      }
    }
  }
}

template <void (*Start)(int)>
void BM_Update(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Clean();
  Start(n);
  Time::deltaTime = Time::unscaledDeltaTime = 1.f / 60;
  Tween::Update();  // first frame: start values read, paths measured
  for (auto _ : state) Tween::Update();
  if (Tween::ActiveCount() != n) state.SkipWithError("tweens finished during the run");
  state.SetComplexityN(n);
  state.counters["per_tween"] =
      benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
  Clean();
}

BENCHMARK(BM_Update<StartMoves>)
    ->Name("TweenUpdate/moves")
    ->Arg(1000)
    ->Arg(10000)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_Update<StartMix>)
    ->Name("TweenUpdate/mix")
    ->Arg(1000)
    ->Arg(10000)
    ->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
