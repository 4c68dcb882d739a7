// The frame: the one place where its order and its systems are written down, the engine object
// that holds them, and Scene::Frame, which runs them.
//
// One frame, in this order (the systems of a step run in the order listed; hooks added with
// Scene::AddHook, for tests and tools, run after them):
//   1  messages        named messages queued before the frame (plug-in callbacks)
//      ad network      the desktop ad network's timers; what it answers arrives next frame
//   2  platform events the machine's events fed into Input (window, mouse, fingers, keys)
//      input           Input::BeginFrame: the queued events become this frame's state and edges
//      desktop keys    the desktop's own keys (full screen, help, shake and tilt stand-ins)
//      pointer events  pointer events to the UI (press, click, drag, scroll)
//      pinch           pinch recognisers
//   3  first-frame steps (Start) of components that have not had one, before their first
//      Update; repeated until no new ones appear (a Start may create objects)
//   4  fixed steps of 0.02 s of game time, each: FixedUpdate in tree order, then the systems
//      of this step
//      physics         both worlds stepped, bodies written back, trigger and contact callbacks
//   5  every-frame steps (Update) in tree order
//   6  routines whose wait is over
//   7  tweens          Tween::Update
//   8  late every-frame steps (LateUpdate) in tree order
//   9  destruction requested during the frame (disable steps, then destroy steps children
//      first), then a scene load requested during the frame, then what its steps destroyed
//   10 ui layout       the UI laid out and collected, once, window or not
//      audio           voices advanced; a source destroyed in step 9 is silenced
//      draw            the collected UI drawn, the overlays, captures, presenting
//      (destruction asked for while drawing is carried out once the frame is over)
//
// Changes to the tree during a pass are safe: the frame holds the scene's guard (Scene.h) from
// step 1 through drawing, so destruction asked for in steps 1 to 8 waits for step 9 and what
// drawing asks for waits for the frame's end. Passes run over a snapshot of handles, and each
// call checks that its component is still active and enabled and not being destroyed; what is
// freed at once (RemoveComponentImmediate, a released child) reads as none. Components created
// during a pass get their Start in the next frame.
#include "engine/core/Engine.h"

#include <array>
#include <cassert>

#include "engine/audio/Audio.h"
#include "engine/core/Time.h"
#include "engine/files/Log.h"
#include "engine/input/Input.h"
#include "engine/input/PinchGesture.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/PhysicsWorld3D.h"
#include "engine/platform/Device.h"
#include "engine/platform/plugins/DesktopAdNetwork.h"
#include "engine/platform/plugins/Haptics.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiLayout.h"

namespace brimble {

namespace {

void Call(const std::function<void()>& fn) {
  if (fn) fn();
}

// The list. A new system is one line here, in its step, where its place among the others is
// chosen on purpose.
const std::array kSystems = {
    FrameSystem{"ad network", FramePhase::Messages,
                [] { DesktopAdNetwork::Tick(Time::unscaledDeltaTime); }, &DesktopAdNetwork::Reset},
    FrameSystem{"platform events", FramePhase::Input,
                [] { Call(Engine::Get().Platform().pollEvents); }, nullptr},
    FrameSystem{"input", FramePhase::Input, &Input::BeginFrame, &Input::Reset},
    FrameSystem{"desktop keys", FramePhase::Input,
                [] { Call(Engine::Get().Platform().afterInput); }, nullptr},
    FrameSystem{"pointer events", FramePhase::Input, &EventSystem::Process, &EventSystem::Reset},
    // Recognisers come and go with their components' enable steps: nothing of their own to reset.
    FrameSystem{"pinch", FramePhase::Input, &PinchGesture::RecogniseAll, nullptr},
    FrameSystem{"physics", FramePhase::Physics, [] { Physics::Step(Time::fixedDeltaTime); },
                &Physics::Reset},
    FrameSystem{"tweens", FramePhase::Tweens, &Tween::Update, &Tween::Reset},
    // Laid out once; collected in the same pass only when something will draw the list.
    FrameSystem{"ui layout", FramePhase::Draw,
                [] {
                  if (Engine::Get().Platform().draw)
                    CollectFrameUi();
                  else
                    LayoutUi();
                },
                &ClearFrameUi},
    FrameSystem{"audio", FramePhase::Draw, &Audio::Update, &Audio::ClearCache},
    FrameSystem{"draw", FramePhase::Draw, [] { Call(Engine::Get().Platform().draw); }, nullptr},
};

}  // namespace

Engine& Engine::Get() {
  static Engine e;
  return e;
}

Engine::Engine()
    : world2D_(std::make_unique<PhysicsWorld2D>()), world3D_(std::make_unique<PhysicsWorld3D>()) {}
Engine::~Engine() = default;

std::span<const FrameSystem> Engine::Systems() {
  return kSystems;
}

void Engine::RunPhase(FramePhase phase) {
  for (const FrameSystem& s : kSystems)
    if (s.phase == phase) s.run();
}

void Engine::SetPlatform(FramePlatform platform) {
  platform_ = std::move(platform);
}

void Engine::ClearPlatform() {
  platform_ = FramePlatform{};
}

void Engine::Reset() {
  assert(!Scene::Get().InFrame() && "Engine::Reset inside a frame");
  // The scene first: its destroy steps may still reach the systems (kill tweens, stop voices).
  Scene::Get().Clear();
  for (const FrameSystem& s : kSystems)
    if (s.reset) s.reset();
  Time::Reset();
  Device::Reset();
  Log::ClearHistory();
  Haptics::ClearHistory();
  if (gameReset_) gameReset_();
}

//-----------------------------------------------------------------------------
// Scene::Frame and the hooks
//-----------------------------------------------------------------------------
Scene::HookId Scene::AddHook(FramePhase phase, std::function<void()> fn) {
  hooks_.push_back({nextHook_, phase, std::move(fn)});
  return nextHook_++;
}

void Scene::RemoveHook(HookId id) {
  hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(), [&](auto& h) { return h.id == id; }),
               hooks_.end());
}

void Scene::RunHooks(FramePhase phase) {
  for (size_t i = 0; i < hooks_.size(); ++i)
    if (hooks_[i].phase == phase) hooks_[i].fn();
}

void Scene::RunStep(FramePhase phase) {
  Engine::Get().RunPhase(phase);
  RunHooks(phase);
}

void Scene::Frame(float unscaledSeconds) {
  assert(!inFrame_ && "Scene::Frame is not re-entrant");
  // The guard holds from step 1 through drawing: what drawing destroys is carried out after the
  // draw list is dropped, when this ends.
  Dispatch guard(*this);
  inFrame_ = true;
  // A stop (engine/core/Stop.h) unwinds out of whichever step raised it: the frame ends there,
  // and the app shuts the scene down in order.
  struct FrameEnd {
    bool& inFrame;
    ~FrameEnd() { inFrame = false; }
  } frameEnd{inFrame_};
  Time::unscaledDeltaTime = unscaledSeconds;
  Time::deltaTime = unscaledSeconds * Time::timeScale;
  Time::unscaledTime += unscaledSeconds;
  Time::time += Time::deltaTime;
  ++Time::frameCount;

  // 1 messages, 2 input
  DeliverMessages();
  RunStep(FramePhase::Messages);
  RunStep(FramePhase::Input);
  // 3 first-frame steps
  RunFirstFrameSteps();
  // 4 fixed steps
  Time::fixedAccumulator += Time::deltaTime;
  while (Time::fixedAccumulator >= Time::fixedDeltaTime - 1e-6f) {
    Time::fixedAccumulator -= Time::fixedDeltaTime;
    RunPass(&Component::FixedUpdate);
    RunStep(FramePhase::Physics);
  }
  // 5 every-frame steps
  RunPass(&Component::Update);
  // 6 routines, 7 tweens
  RunRoutines();
  RunStep(FramePhase::Tweens);
  // 8 late steps
  RunPass(&Component::LateUpdate);
  // 9 destruction, then a requested load (and what its steps destroy)
  RunDestruction();
  inFrame_ = false;
  Drain();
  // 10 drawing
  RunStep(FramePhase::Draw);
  ClearFrameUi();  // it points into the tree, which may change before the next frame
}

}  // namespace brimble
