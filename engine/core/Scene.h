// Scene: owns every live scene object, runs the lifecycle and the frame (the frame's order and
// its systems are written down once, in Engine.cpp), defers destruction and scene loads to the end
// of the frame, and delivers named messages between frames.
//
// [SECTION] tree  [SECTION] copies  [SECTION] destruction  [SECTION] loading  [SECTION] frame
// [SECTION] messages
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"

namespace brimble {

struct CopyContext;

// The steps of the frame that run systems (Engine.cpp lists them); the others are built in.
enum class FramePhase {
  Messages,  // 1 named messages from plug-ins
  Input,     // 2 input, then pointer events to the UI
  // 3 first-frame steps (built in)
  Physics,  // 4 after each fixed step's FixedUpdate pass: the simulation and its callbacks
  // 5 every-frame steps (built in)
  // 6 routines (built in)
  Tweens,  // 7 tweens
  // 8 late every-frame steps (built in)
  // 9 destruction (built in)
  Draw,  // 10 drawing
};

class Scene {
 public:
  static Scene& Get();

  // Destroys every object (running destroy steps), hooks stay. For tests and shutdown.
  void Clear();

  //---------------------------------------------------------------------------
  // [SECTION] tree
  //---------------------------------------------------------------------------
  const std::vector<std::unique_ptr<SceneObject>>& Roots() const { return roots_; }
  SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
  // Makes a detached tree live under `parent` (null: a new top-level object) and runs the
  // creation and enable steps of every component that is now active, before returning.
  SceneObject* Adopt(std::unique_ptr<SceneObject> tree, SceneObject* parent = nullptr);
  // The first active object in tree order whose name is `path`, or whose last names match a
  // path "A/B". Null when none.
  SceneObject* Find(std::string_view path) const;
  // Keeps a top-level object (and its subtree) across scene loads.
  void DontDestroyOnLoad(SceneObject* object);
  template <class F>
  void Walk(bool includeInactive, F&& visit) const {
    for (const auto& r : roots_)
      if (!r->Walk(includeInactive, visit)) return;
  }
  template <class T>
  std::vector<T*> FindComponents(bool includeInactive = false) const {
    std::vector<T*> out;
    Walk(includeInactive, [&](const SceneObject& o) {
      for (const auto& c : o.Components())
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
      return true;
    });
    return out;
  }

  //---------------------------------------------------------------------------
  // [SECTION] copies
  //---------------------------------------------------------------------------
  // Deep-copies a template or live tree with the editor fields of every component. References
  // and bindings into the copied tree point to the copies; those outside keep their target;
  // listeners added by code are not copied. An active copy has run its creation steps on return.
  SceneObject* Instantiate(const SceneObject& original, SceneObject* parent = nullptr);
  static std::unique_ptr<SceneObject> CloneDetached(const SceneObject& original);

  //---------------------------------------------------------------------------
  // [SECTION] destruction
  //---------------------------------------------------------------------------
  // Requested at once, carried out at the end of the frame (at once outside a frame). From the
  // request on the object runs no more steps; Refs to it read as none once it is gone.
  void Destroy(SceneObject* object);
  void Destroy(Component* component);

  //---------------------------------------------------------------------------
  // [SECTION] loading
  //---------------------------------------------------------------------------
  // Replaces every object that does not survive loads with `roots`, then runs their steps.
  // Inside a frame the swap waits for the end of the frame.
  void LoadScene(std::vector<std::unique_ptr<SceneObject>> roots);
  int LoadCount() const { return loadCount_; }

  //---------------------------------------------------------------------------
  // [SECTION] frame
  //---------------------------------------------------------------------------
  // Runs one frame of `unscaledSeconds` real time (scaled by Time::timeScale for game time).
  void Frame(float unscaledSeconds);
  bool InFrame() const { return inFrame_; }
  // Extra work after a step's listed systems, for tests and tools. Engine systems are not hooks:
  // they are listed in Engine.cpp, where their order is chosen.
  using HookId = int;
  HookId AddHook(FramePhase phase, std::function<void()> fn);
  void RemoveHook(HookId id);

  //---------------------------------------------------------------------------
  // [SECTION] messages
  //---------------------------------------------------------------------------
  // Queues `method(arg)` for the components of the first active object named `objectName`; it is
  // delivered at the start of the next frame to every component whose type has that method.
  void SendMessage(std::string objectName, std::string method, std::string arg);

  // Internal: called by SceneObject and Component.
  void OnActiveChanged(SceneObject* object);
  void OnComponentAdded(Component* c);
  void OnEnabledChanged(Component* c);
  void OnStructureChanged() { orderDirty_ = true; }
  void RequestRoutinePass(Component* c);
  bool IsSteppingRoutinesOf(const Component* c) const { return steppingRoutines_ == c; }
  void DeferRoutineStop() {
    stopSteppingRoutines_ = true;
  }  // drop the stepping list after this step

 private:
  friend class SceneObject;
  Scene() = default;
  static std::unique_ptr<SceneObject> CloneShape(
      const SceneObject& src, CopyContext& ctx,
      std::vector<std::pair<const Component*, Component*>>& pairs);
  void Sync(Component* c);
  void SyncTree(SceneObject* root);
  void RunFirstFrameSteps();
  void RebuildOrder();
  void RunPass(void (Component::*step)());  // one step over the live components in tree order
  void RunRoutines();
  void RunDestruction();
  void Shutdown(SceneObject* object);
  void DeliverMessages();
  void RunHooks(FramePhase phase);
  void RunStep(FramePhase phase);  // the step's listed systems (Engine.cpp), then its hooks

  struct Hook {
    HookId id;
    FramePhase phase;
    std::function<void()> fn;
  };
  struct Message {
    std::string object, method, arg;
  };
  std::vector<std::unique_ptr<SceneObject>> roots_;
  std::vector<Hook> hooks_;
  HookId nextHook_ = 1;
  std::vector<Ref<Component>> pendingStarts_;
  // Live components in tree order, rebuilt between passes when dirty. Handles, not pointers: a
  // component freed during a pass (RemoveComponentImmediate, a released child) reads as none.
  std::vector<Ref<Component>> order_;
  bool orderDirty_ = true;
  std::vector<Ref<Component>> routineOwners_;
  std::vector<Ref<SceneObject>> destroyObjects_;
  std::vector<Ref<Component>> destroyComponents_;
  std::vector<Message> messages_;
  std::vector<std::unique_ptr<SceneObject>> pendingLoad_;
  bool loadPending_ = false;
  bool inFrame_ = false;
  bool batchingDestruction_ = false;  // queue without running, while iterating the roots
  int loadCount_ = 0;
  const Component* steppingRoutines_ = nullptr;
  bool stopSteppingRoutines_ = false;
};

}  // namespace brimble
