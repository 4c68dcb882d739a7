// Scene: owns every live scene object, runs the lifecycle and the frame (the frame's order and
// its systems are written down once, in Engine.cpp), holds tree changes back while a step is
// running (the guard), and delivers named messages between frames.
//
// [SECTION] guard  [SECTION] tree  [SECTION] copies  [SECTION] destruction  [SECTION] loading
// [SECTION] frame  [SECTION] messages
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

// Where a call was made, filled in at the call site when left out (std::source_location, which
// the browser edition's library does not have yet).
struct CallSite {
  const char* file;
  int line;
  CallSite(const char* f = __builtin_FILE(), int l = __builtin_LINE()) : file(f), line(l) {}
};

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

  //---------------------------------------------------------------------------
  // [SECTION] guard
  //---------------------------------------------------------------------------
  // One counter guards every change to the tree, in a frame and out of one (Godot's `blocked`,
  // Box2D's locked world). Every call into components runs inside a Dispatch: the lifecycle steps
  // (creation, enable, disable, first-frame, every-frame, destroy, parent changed), routines,
  // messages, and the frame itself from step 1 through drawing. The rules:
  //   - While the count is above zero, Destroy (of an object or of a component) marks its target
  //     and queues it, and LoadScene queues its scene (a later request replaces an earlier one).
  //     A marked target gets no more steps, reads IsDestroying(), and stays in memory.
  //   - The outermost Dispatch drains the queues when it ends: the queued destruction first
  //     (its disable and destroy steps run inside the drain, so whatever they destroy joins the
  //     queue instead of freeing memory under them), then a queued load, again until both are
  //     empty. In a frame, step 9 drains them; what drawing queues is drained when the frame ends.
  //   - A call made with nothing running (a test, a load, a reset, the tour) is itself the
  //     outermost: what its steps destroyed is gone when it returns. So Adopt, Instantiate and
  //     AddComponent return null for a tree or component its own creation steps destroyed.
  //   - Clear gives every top-level object its disable and destroy steps before any is freed;
  //     what those steps destroy is drained, a load they ask for is dropped.
  //   - A stop (Stop.h) unwinding through the steps drains nothing: the shutdown after it does.
  //   - Creation (CreateObject, Adopt, Instantiate, AddComponent), SetActive, SetEnabled,
  //     SetParent, ReleaseChild and RemoveComponentImmediate take effect at once at any depth;
  //     passes and destruction hold handles, so they skip what was freed or left the scene.
  //   - A destroy step runs once: the component's awake flag is cleared before OnDestroy.
  class Dispatch {
   public:
    explicit Dispatch(Scene& scene) : scene_(scene) { ++scene_.depth_; }
    ~Dispatch() noexcept(false) { scene_.Leave(); }
    Dispatch(const Dispatch&) = delete;
    Dispatch& operator=(const Dispatch&) = delete;

   private:
    Scene& scene_;
  };
  int Depth() const { return depth_; }  // dispatches running now; 0 between calls

  // Destroys every object (running destroy steps), hooks stay. For tests and shutdown.
  void Clear();

  //---------------------------------------------------------------------------
  // [SECTION] tree
  //---------------------------------------------------------------------------
  const std::vector<std::unique_ptr<SceneObject>>& Roots() const { return roots_; }
  SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
  // Makes a detached tree live under `parent` (null: a new top-level object) and runs the
  // creation and enable steps of every component that is now active, before returning. Returns
  // null when those steps destroyed the tree and nothing was running around the call (see the
  // guard); inside a step the tree is still there, marked IsDestroying(), until the drain.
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
        if (auto* t = ComponentAs<T>(c.get())) out.push_back(t);
      return true;
    });
    return out;
  }

  //---------------------------------------------------------------------------
  // [SECTION] copies
  //---------------------------------------------------------------------------
  // Deep-copies a template or live tree with the editor fields of every component. References
  // and bindings into the copied tree point to the copies; those outside keep their target;
  // listeners added by code are not copied. An active copy has run its creation steps on return,
  // and the result is null when they destroyed it (as for Adopt). A component whose class is not
  // registered (or is abstract) cannot be copied: a checked stop (Stop.h) in every build, naming
  // the class, the object and the caller.
  SceneObject* Instantiate(const SceneObject& original, SceneObject* parent = nullptr,
                           CallSite caller = {});
  static std::unique_ptr<SceneObject> CloneDetached(const SceneObject& original,
                                                    CallSite caller = {});

  //---------------------------------------------------------------------------
  // [SECTION] destruction
  //---------------------------------------------------------------------------
  // Requested at once, carried out when the outermost running call ends (see the guard): at step
  // 9 in a frame, at once when nothing is running. From the request on the object runs no more
  // steps; Refs to it read as none once it is gone.
  void Destroy(SceneObject* object);
  void Destroy(Component* component);

  //---------------------------------------------------------------------------
  // [SECTION] loading
  //---------------------------------------------------------------------------
  // Replaces every object that does not survive loads with `roots`, then runs their steps. While
  // a step is running (in a frame: until step 9) the swap waits for the drain.
  void LoadScene(std::vector<std::unique_ptr<SceneObject>> roots);
  int LoadCount() const { return loadCount_; }

  //---------------------------------------------------------------------------
  // [SECTION] frame
  //---------------------------------------------------------------------------
  // Runs one frame of `unscaledSeconds` real time (scaled by Time::timeScale for game time).
  // Defined in Engine.cpp, beside the list of steps and systems it runs.
  void Frame(float unscaledSeconds);
  bool InFrame() const { return inFrame_; }  // steps 1 to 9 of a frame are running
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
      std::vector<std::pair<const Component*, Component*>>& pairs, const CallSite& caller);
  void Sync(Component* c);
  void SyncTree(SceneObject* root);
  void RunFirstFrameSteps();
  void RebuildOrder();
  void RunPass(void (Component::*step)());  // one step over the live components in tree order
  void RunRoutines();
  void RunDestruction();
  void Shutdown(SceneObject* object);
  void Leave();  // a Dispatch ends
  void Drain();  // the queued destruction and load, until both are empty
  void QueueDestroy(SceneObject* object);
  void SwapScene(std::vector<std::unique_ptr<SceneObject>> roots);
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
  int depth_ = 0;  // dispatches running (the guard)
  int loadCount_ = 0;
  const Component* steppingRoutines_ = nullptr;
  bool stopSteppingRoutines_ = false;
};

}  // namespace brimble
