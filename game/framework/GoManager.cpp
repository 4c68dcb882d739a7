// The controller registry: registration in the creation step and lookup by concrete class name.
#include "game/framework/GoManager.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/files/Log.h"

namespace brimble {

void GoManager::Awake() {
  Register();
}

void GoManager::GetControl() {
  controllerlist.clear();
  for (GoController* c : Object()->GetComponentsInChildren<GoController>(true))
    controllerlist.emplace_back(c);
}

void GoManager::SaveToDict() {
  Registry::File(controllerlist, controller_dict);
  _instance = this;
}

namespace {
const TypeRegistration<GoController> regController("GoController", [](auto&) {});
const TypeRegistration<GoManager> regManager("GoManager", [](auto&) {});
}  // namespace

}  // namespace brimble
