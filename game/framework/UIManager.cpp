// The panel registry: registration below "[UI]" and lookup by concrete class name.
#include "game/framework/UIManager.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/files/Log.h"

namespace brimble {

void UIManager::Awake() {
  Register();
}

void UIManager::GetPanel() {
  panel_list.clear();
  SceneObject* ui = Scene::Get().Find("[UI]");
  if (!ui) {
    // Returning here leaves panel_list empty, but Register still goes on to SaveToDict, which then
    // files no panels.
    Log::Error("UIManager", "no active object named \"[UI]\": no panels registered");
    return;
  }
  for (UIPanel* p : ui->GetComponentsInChildren<UIPanel>(true)) panel_list.emplace_back(p);
}

void UIManager::SaveToDict() {
  Registry::File(panel_list, panel_dict);
  // Set after filing, so Instance() moves to this manager once its dictionary is built; the latest
  // one to register wins.
  _instance = this;
}

namespace {
const TypeRegistration<UIManager> reg("UIManager", [](auto&) {});
}

}  // namespace brimble
