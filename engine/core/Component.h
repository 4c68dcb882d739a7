// Component: the unit of behaviour on a scene object. Lifecycle steps are virtual and empty; the
// scene calls them by the rules in Scene.cpp (creation, enable, disable, destroy) and in the order
// of the frame in Engine.cpp (first-frame and every-frame steps).
#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace brimble {

class SceneObject;
struct TypeInfo;

class Component : public Entity {
 public:
  using Self = Component;  // the root of every chain Extends builds
  using Super = void;

  Component() = default;
  ~Component() override;

  SceneObject* Object() const { return object_; }  // the object it sits on (never null once added)
  // Registered type, null for unregistered classes. Looked up once: GetComponent asks it of
  // every component it passes.
  const TypeInfo* Type() const {
    if (!typeKnown_) LookUpType();
    return type_;
  }
  const std::string& TypeName() const;             // registered name of the concrete class

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool on);         // a disabled component keeps its state but gets no steps
  bool IsActiveAndEnabled() const;  // false from the moment its destruction is requested
  bool IsDestroying() const { return destroying_; }  // Scene::Destroy was called on it
  bool Awoken() const { return awoken_; }
  bool Started() const { return started_; }

  // Lifecycle steps (Scene.cpp and Engine.cpp say when each runs).
  virtual void Awake() {}        // creation step: once, when first active in the live tree
  virtual void OnEnable() {}     // each time it becomes active and enabled
  virtual void OnDisable() {}    // each time it stops being active and enabled
  virtual void Start() {}        // first-frame step: once, before its first Update
  virtual void Update() {}       // every frame
  virtual void LateUpdate() {}   // every frame, after routines and tweens
  virtual void FixedUpdate() {}  // every 0.02 s physics step
  // Once, when destroyed (only if it had its creation step). What it destroys in turn is queued
  // and carried out after it returns (Scene.h, the guard).
  virtual void OnDestroy() {}
  // At once, whenever the object is put under another parent (also in a detached tree), after
  // the move: for components laid out against their parent.
  virtual void OnParentChanged() {}

  // Routines (see Routine.h). Starting one runs it up to its first wait at once. Starting on an
  // inactive object does nothing, as a deactivated object runs nothing.
  void StartRoutine(Routine r);
  void StopAllRoutines();
  size_t RoutineCount() const { return routines_.size(); }

 private:
  friend class SceneObject;
  friend class Scene;
  void LookUpType() const;

  SceneObject* object_ = nullptr;
  mutable const TypeInfo* type_ = nullptr;
  mutable bool typeKnown_ = false;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
  bool pendingStart_ = false;   // queued for the first-frame pass
  bool destroying_ = false;     // destruction requested: no more steps, gone at step 9
  bool inRoutineList_ = false;
  std::vector<Routine> routines_;
};

// Every component class names its base through Extends, so the type registry reads the base from
// the class itself instead of a hand-written declaration beside the registration:
//
//   class StartPanel : public Extends<StartPanel, UIPanel> { ... };
//
// Self lets the registration check that no class in the chain skipped it: a class deriving
// plainly from a base inherits the base's Self, which then names the base, not the class.
template <class T, class B>
class Extends : public B {
 public:
  using B::B;
  using Self = T;
  using Super = B;
};

namespace detail {
// Counts registrations, so that a lookup cached before a type was registered is made again.
extern unsigned registryVersion;
const TypeInfo* FindRegistered(std::type_index type);
// Whether `type` is `wanted` or a registered type derived from it (TypeInfo::IsA; declared here,
// where TypeInfo is not complete, for ComponentAs).
bool IsA(const TypeInfo& type, const TypeInfo& wanted);

// The registered type of T, or null for a class the registry does not know (an interface, a
// test's own component): found once, not hashed by name on every lookup.
template <class T>
const TypeInfo* RegisteredTypeOf() {
  static const TypeInfo* cached = nullptr;
  static unsigned seen = ~0u;
  if (seen != registryVersion) {
    cached = FindRegistered(typeid(T));
    seen = registryVersion;
  }
  return cached;
}
}  // namespace detail

// `c` as a T, or null. For registered types a comparison of registry entries instead of a
// dynamic_cast, whose misses compare type names as strings; a class the registry does not know,
// on either side, is asked of the language.
template <class T>
T* ComponentAs(Component* c) {
  using U = std::remove_cv_t<T>;
  if constexpr (std::is_base_of_v<Component, U> && !std::is_same_v<Component, U>) {
    if (const TypeInfo* want = detail::RegisteredTypeOf<U>())
      if (const TypeInfo* have = c->Type())
        return detail::IsA(*have, *want) ? static_cast<U*>(c) : nullptr;
  }
  return dynamic_cast<T*>(c);
}

}  // namespace brimble
