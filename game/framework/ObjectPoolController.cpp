// The effect pools: a linear walk from the front, so the lowest free object is reused first.
#include "game/framework/ObjectPoolController.h"

#include <string>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Stop.h"
#include "engine/core/TypeRegistry.h"
#include "engine/files/Log.h"

namespace brimble {

namespace {
// Hands out reusable effect objects by index. Awake records the pre-made objects per container,
// and GetEffect searches that record, copying a template into the container only when nothing is
// free. Bad requests end in Fail, which logs before it asserts, so that builds without asserts get
// null.
const TypeRegistration<ObjectPoolController> reg("ObjectPoolController", [](auto& t) {
  t.Field("templateList", &ObjectPoolController::templateList);
});

// A bad effect request is a programmer error: a checked stop in every build, never a null that
// one build catches and the other walks on with.
[[noreturn]] void Fail(const std::string& message) {
  Stop("ObjectPoolController", message);
}
}  // namespace

void ObjectPoolController::Awake() {
  objectList.clear();
  SceneObject* o = Object();
  for (size_t i = 0; i < o->ChildCount(); ++i) {
    // A container without pool objects still gets its empty pool, which keeps pool numbers equal
    // to child numbers.
    auto& pool = objectList.emplace_back();
    SceneObject* container = o->Child(i);
    for (size_t j = 0; j < container->ChildCount(); ++j)
      if (auto* p = container->Child(j)->GetComponent<PoolObjectBase>()) pool.emplace_back(p);
  }
}

PoolObjectBase* ObjectPoolController::GetEffect(int effectindex) {
  const std::string where = Object()->Path() + " effect " + std::to_string(effectindex);
  if (effectindex < 0 || static_cast<size_t>(effectindex) >= objectList.size() ||
      static_cast<size_t>(effectindex) >= Object()->ChildCount())
    Fail(where + ": no pool container child for this index");
  auto& pool = objectList[effectindex];
  for (auto& r : pool)
    if (PoolObjectBase* p = r.get(); p && p->IsFree()) return p;

  SceneObject* tmpl = static_cast<size_t>(effectindex) < templateList.size()
                          ? templateList[effectindex].get()
                          : nullptr;
  if (!tmpl) Fail(where + ": no template to grow the pool from");
  SceneObject* copy = Scene::Get().Instantiate(*tmpl, Object()->Child(effectindex));
  if (!copy) Fail(where + ": the copy of \"" + tmpl->Name() + "\" destroyed itself as it was made");
  auto* p = copy->GetComponent<PoolObjectBase>();
  if (!p) {
    Scene::Get().Destroy(copy);
    Fail(where + ": template \"" + tmpl->Name() + "\" has no PoolObjectBase");
  }
  copy->SetActive(false);
  pool.emplace_back(p);
  return p;
}

void ObjectPoolController::WrongType(PoolObjectBase* p, int effectindex) const {
  Fail(Object()->Path() + " effect " + std::to_string(effectindex) + ": \"" + p->Object()->Path() +
       "\" is a " + p->TypeName() + ", not the type asked for");
}

}  // namespace brimble
