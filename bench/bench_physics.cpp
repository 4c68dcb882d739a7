// Physics costs: one fixed step with 200 dynamic 2D bodies and 50 3D bodies resting on each other
// (every body in contact), one step over N bodies that touch nothing, at several N so that the
// growth can be read off, and one step over a level's idle trigger volumes.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/SphereCollider.h"

namespace brimble {
namespace {

SceneObject* Wall(const char* name, Vec3 pos, Vec3 size) {
  SceneObject* o = Scene::Get().CreateObject(name);
  o->SetLocalPosition(pos);
  o->AddComponent<BoxCollider>()->size = size;
  o->AddComponent<BoxCollider2D>()->size = size.xy();
  return o;
}

// A box of floor and walls holding 200 2D bodies (20 columns of 10) and 50 3D bodies (5 x 10),
// stepped until the piles rest on each other.
void BuildPiles() {
  Scene::Get().Clear();
  Time::Reset();
  Physics::Reset();
  Wall("Floor", {0, -0.5f, 0}, {12, 1, 12});
  Wall("Left", {-6.5f, 5, 0}, {1, 12, 12});
  Wall("Right", {6.5f, 5, 0}, {1, 12, 12});
  for (int i = 0; i < 200; ++i) {
    SceneObject* o = Scene::Get().CreateObject("b2");
    o->SetLocalPosition({-5.7f + 0.6f * static_cast<float>(i % 20), 0.3f + 0.6f * (i / 20), 0});
    o->AddComponent<Rigidbody2D>();
    if (i % 2)
      o->AddComponent<CircleCollider2D>()->radius = 0.29f;
    else
      o->AddComponent<BoxCollider2D>()->size = {0.58f, 0.58f};
  }
  for (int i = 0; i < 50; ++i) {
    SceneObject* o = Scene::Get().CreateObject("b3");
    o->SetLocalPosition({-1.2f + 0.6f * static_cast<float>(i % 5), 0.3f + 0.6f * (i / 5), 0});
    auto* rb = o->AddComponent<Rigidbody>();
    rb->constraints.bits = RigidbodyConstraints::FreezePositionZ |
                           RigidbodyConstraints::FreezeRotationX |
                           RigidbodyConstraints::FreezeRotationY;
    if (i % 2)
      o->AddComponent<SphereCollider>()->radius = 0.29f;
    else
      o->AddComponent<BoxCollider>()->size = {0.58f, 0.58f, 0.58f};
  }
  for (int i = 0; i < 200; ++i) Physics::Step(Time::fixedDeltaTime);
}

void BM_PhysicsStepPiles(benchmark::State& state) {
  BuildPiles();
  for (auto _ : state) Physics::Step(Time::fixedDeltaTime);
  Scene::Get().Clear();
}
BENCHMARK(BM_PhysicsStepPiles)->Unit(benchmark::kMicrosecond);

// N bodies, half 2D and half 3D, spread out and weightless: nothing touches.
void BM_PhysicsStepApart(benchmark::State& state) {
  Scene::Get().Clear();
  Time::Reset();
  Physics::Reset();
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    SceneObject* o = Scene::Get().CreateObject("b");
    o->SetLocalPosition({2.f * static_cast<float>(i % 100), 2.f * static_cast<float>(i / 100), 0});
    if (i % 2) {
      o->AddComponent<Rigidbody2D>()->gravityScale = 0;
      o->AddComponent<CircleCollider2D>()->radius = 0.3f;
    } else {
      o->AddComponent<Rigidbody>()->useGravity = false;
      o->AddComponent<SphereCollider>()->radius = 0.3f;
    }
  }
  Physics::Step(Time::fixedDeltaTime);  // native objects built
  for (auto _ : state) Physics::Step(Time::fixedDeltaTime);
  state.SetComplexityN(n);
  Scene::Get().Clear();
}
BENCHMARK(BM_PhysicsStepApart)
    ->Arg(250)
    ->Arg(1000)
    ->Arg(4000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity();

// A level's standing volumes at rest: 100 trigger volumes on UI pictures (half 2D, half 3D) and
// the pictures' kinematic bodies, nothing moving or touching; the physics share of an idle frame.
void BM_PhysicsStepIdleTriggers(benchmark::State& state) {
  Engine::Get().Reset();
  for (int i = 0; i < 100; ++i) {
    SceneObject* o = Scene::Get().CreateObject("t");
    o->SetLocalPosition({2.f * static_cast<float>(i % 10), 2.f * static_cast<float>(i / 10), 0});
    if (i % 2) {
      o->AddComponent<BoxCollider2D>()->isTrigger = true;
      if (i % 4 == 1) o->AddComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Kinematic;
    } else {
      o->AddComponent<BoxCollider>()->isTrigger = true;
      if (i % 4 == 0) o->AddComponent<Rigidbody>()->isKinematic = true;
    }
  }
  Physics::Step(Time::fixedDeltaTime);  // native objects built
  for (auto _ : state) Physics::Step(Time::fixedDeltaTime);
  Engine::Get().Reset();
}
BENCHMARK(BM_PhysicsStepIdleTriggers)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace brimble

BENCHMARK_MAIN();
