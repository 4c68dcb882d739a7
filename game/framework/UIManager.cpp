// The panel registry: registration below "[UI]" and lookup by concrete class name.
#include "game/framework/UIManager.h"

#include <cassert>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/files/Log.h"

namespace brimble {

void UIManager::Awake() {
  GetPanel();
  SaveToDict();
}

void UIManager::GetPanel() {
  panel_list.clear();
  SceneObject* ui = Scene::Get().Find("[UI]");
  if (!ui) {
    Log::Error("UIManager", "no active object named \"[UI]\": no panels registered");
    return;
  }
  for (UIPanel* p : ui->GetComponentsInChildren<UIPanel>(true)) panel_list.emplace_back(p);
}

void UIManager::SaveToDict() {
  panel_dict.clear();
  for (const auto& r : panel_list)
    if (UIPanel* p = r.get()) panel_dict[p->TypeName()] = p;
  _instance = this;
}

UIPanel* UIManager::Lookup(std::type_index type) {
  const TypeInfo* info = TypeRegistry::Get().Find(type);
  const std::string name = info ? info->name : std::string(type.name());
  UIManager* m = _instance.get();
  if (!m) {
    // Creation order across objects is the engine's: register on first use if needed.
    for (UIManager* found : Scene::Get().FindComponents<UIManager>(false)) {
      found->GetPanel();
      found->SaveToDict();
      m = found;
      break;
    }
  }
  if (m) {
    auto it = m->panel_dict.find(name);
    if (it != m->panel_dict.end())
      if (UIPanel* p = it->second.get()) return p;
  }
  Log::Error("UIManager", m ? "no panel registered as " + name
                            : "no UIManager in the scene (asked for " + name + ")");
  assert(false && "UIManager::GetPanel: no panel of this class is registered");
  return nullptr;
}

namespace {
const TypeRegistration<UIManager> reg("UIManager", [](auto&) {});
}

}  // namespace brimble
