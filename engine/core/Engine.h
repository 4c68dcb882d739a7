// The engine object: the systems that run inside the scene's frame, in the one order they run in
// (the list is in Engine.cpp, next to the frame order), what the machine adds to the frame, and
// the one call that puts every process-wide system back to a fresh start.
#pragma once
#include <functional>
#include <memory>
#include <span>

#include "engine/core/Scene.h"

namespace brimble {

class PhysicsWorld2D;
class PhysicsWorld3D;

// One system of the frame. It runs in its step, after the systems listed before it.
struct FrameSystem {
  const char* name;  // as the frame order in Engine.cpp names it
  FramePhase phase;  // the step it runs in
  void (*run)();     // one pass; a system with nothing to do returns at once
  void (*reset)();   // back to the state of a fresh process; null when it keeps none
};

// What the machine adds to the frame. Empty members do nothing: tests and tools drive frames
// with no window, and the same systems run.
struct FramePlatform {
  std::function<void()> pollEvents;  // step 2, first: the machine's events fed into Input
  std::function<void()> afterInput;  // step 2, after Input::BeginFrame: keys the desktop keeps
  std::function<void()> draw;        // step 10, after the UI is collected: draw and present
};

class Engine {
 public:
  static Engine& Get();

  // The frame's systems in the order they run.
  static std::span<const FrameSystem> Systems();
  // Runs the listed systems of one step, then the hooks added for that step. Scene::Frame calls it.
  void RunPhase(FramePhase phase);

  void SetPlatform(FramePlatform platform);
  void ClearPlatform();
  const FramePlatform& Platform() const { return platform_; }

  // The two physics worlds, one each, owned here and reset with the engine (the physics system).
  PhysicsWorld2D& World2D() { return *world2D_; }
  PhysicsWorld3D& World3D() { return *world3D_; }

  // A fresh start for the whole engine in one call: the scene is emptied (its destroy steps run),
  // then every system's state is dropped (pointer routing, input, pinch recognisers, tweens,
  // voices, the desktop ad network), then time and the device facts go back to their defaults.
  // The platform, the settings store and the resource cache are the program's, and stay. Last,
  // the game's own reset, when one is registered.
  void Reset();
  // The game's one reset of its process-wide state (the engine knows nothing else of the game).
  void SetGameReset(void (*reset)()) { gameReset_ = reset; }

 private:
  Engine();
  ~Engine();
  FramePlatform platform_;
  std::unique_ptr<PhysicsWorld2D> world2D_;
  std::unique_ptr<PhysicsWorld3D> world3D_;
  void (*gameReset_)() = nullptr;
};

}  // namespace brimble
