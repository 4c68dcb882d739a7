#include "engine/core/Component.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

namespace brimble {

Component::~Component() = default;

void Component::LookUpType() const {
  type_ = TypeRegistry::Get().Find(typeid(*this));
  typeKnown_ = true;
}

const std::string& Component::TypeName() const {
  static const std::string unregistered = "(unregistered)";
  const TypeInfo* t = Type();
  return t ? t->name : unregistered;
}

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  if (object_ && object_->IsLive()) Scene::Get().OnEnabledChanged(this);
}

bool Component::IsActiveAndEnabled() const {
  return enabled_ && !destroying_ && object_ && object_->ActiveInTree() && object_->IsLive() &&
         !object_->IsDestroying();
}

void Component::StartRoutine(Routine r) {
  if (!object_ || !object_->IsLive() || !object_->ActiveInTree() || object_->IsDestroying()) return;
  Scene::Dispatch guard(Scene::Get());  // the routine may destroy this component's object
  r.Resume();                           // runs up to its first wait
  if (r.Done()) return;
  routines_.push_back(std::move(r));
  if (!inRoutineList_) Scene::Get().RequestRoutinePass(this);
}

void Component::StopAllRoutines() {
  Scene& s = Scene::Get();
  if (s.IsSteppingRoutinesOf(this)) {
    // A routine is running on this component right now: its frame cannot be destroyed under it.
    // The scene drops the list when the running routine yields.
    s.DeferRoutineStop();
    return;
  }
  routines_.clear();
}

}  // namespace brimble
