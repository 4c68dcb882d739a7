// The controller registry: registration in the creation step and lookup by concrete class name.
#include "game/framework/GoManager.h"

#include <cassert>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/files/Log.h"

namespace brimble {

void GoManager::Awake() {
  GetControl();
  SaveToDict();
}

void GoManager::GetControl() {
  controllerlist.clear();
  for (GoController* c : Object()->GetComponentsInChildren<GoController>(true))
    controllerlist.emplace_back(c);
}

void GoManager::SaveToDict() {
  controller_dict.clear();
  for (const auto& r : controllerlist)
    if (GoController* c = r.get()) controller_dict[c->TypeName()] = c;
  _instance = this;
}

GoController* GoManager::Lookup(std::type_index type) {
  const TypeInfo* info = TypeRegistry::Get().Find(type);
  const std::string name = info ? info->name : std::string(type.name());
  GoManager* m = _instance.get();
  if (!m) {
    // The creation order of objects is the engine's: a lookup from a creation step may come
    // before the manager's own. Register on first use then.
    for (GoManager* found : Scene::Get().FindComponents<GoManager>(false)) {
      found->GetControl();
      found->SaveToDict();
      m = found;
      break;
    }
  }
  if (m) {
    auto it = m->controller_dict.find(name);
    if (it != m->controller_dict.end())
      if (GoController* c = it->second.get()) return c;
  }
  Log::Error("GoManager", m ? "no controller registered as " + name
                            : "no GoManager in the scene (asked for " + name + ")");
  assert(false && "GoManager::GetController: no controller of this class is registered");
  return nullptr;
}

namespace {
const TypeRegistration<GoController> regController("GoController", [](auto&) {});
const TypeRegistration<GoManager> regManager("GoManager", [](auto&) {});
}  // namespace

}  // namespace brimble
