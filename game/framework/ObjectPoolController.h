// ObjectPoolController: pools of effect objects, one per effect index. Child i of the
// controller's object is the container of pool i: its pre-made objects are its children and new
// ones are copied from templateList[i] under it. Pools grow on demand and never shrink.
#pragma once
#include <vector>

#include "engine/core/Handle.h"
#include "game/framework/GoController.h"
#include "game/framework/PoolObjectBase.h"

namespace brimble {

class SceneObject;

class ObjectPoolController : public Extends<ObjectPoolController, GoController> {
 public:
  std::vector<std::vector<Ref<PoolObjectBase>>> objectList;  // pool i: objects of effect i
  std::vector<Ref<SceneObject>> templateList;                // entry i: template of effect i

  void Awake() override;  // one pool per child, filled from the child's children in order

  // The first free object of pool `effectindex`, or a new copy of its template when every one
  // is busy. Returned inactive; the caller shows it. An index without a container child or a
  // template, or a template without a PoolObjectBase, is a programmer error: a checked stop
  // (engine/core/Stop.h) naming the pool and the index, in every build.
  PoolObjectBase* GetEffect(int effectindex);

  // The same object as its pooled type. An object of another type is a programmer error.
  template <class T>
  T* GetEffect(int effectindex) {
    PoolObjectBase* p = GetEffect(effectindex);
    if (!p) return nullptr;
    T* t = dynamic_cast<T*>(p);
    if (!t) WrongType(p, effectindex);
    return t;
  }

 private:
  void WrongType(PoolObjectBase* p, int effectindex) const;
};

}  // namespace brimble
