// UIManager: the registry of panels. On creation it files every UIPanel below "[UI]" (hidden ones
// too) under the registered name of its concrete class, so that code shows, hides or reaches a
// panel by its class alone: UIManager::ShowPanel<VictoryPanel>().
#pragma once
#include <map>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Handle.h"
#include "game/framework/ClassRegistry.h"
#include "game/framework/UIPanel.h"

namespace brimble {

class UIManager : public Extends<UIManager, LBehaviour> {
 public:
  std::vector<Ref<UIPanel>> panel_list;  // every panel below "[UI]", tree order

  void Awake() override;  // creation step: GetPanel() then SaveToDict()
  void SaveToDict();      // rebuilds the dictionary from panel_list, sets the registry in use

  // The registered panel whose concrete class is T, never null. An unregistered class stops the
  // game naming the class.
  template <class T>
  static T* GetPanel() {
    static_assert(std::is_base_of_v<UIPanel, T>);
    return static_cast<T*>(&Registry::Lookup(typeid(T)));
  }
  template <class T>
  static void ShowPanel() {
    GetPanel<T>()->Show();
  }
  template <class T>
  static void HidePanel() {
    GetPanel<T>()->Hide();
  }

  static UIManager* Instance() { return _instance.get(); }

  static constexpr const char* kModule = "UIManager";
  static constexpr const char* kItem = "panel";
  void Register() {  // collects and files the panels, and becomes the registry in use
    GetPanel();
    SaveToDict();
  }
  const std::map<std::string, Ref<UIPanel>>& Dict() const { return panel_dict; }

 private:
  using Registry = ClassRegistry<UIManager, UIPanel>;
  friend Registry;
  void GetPanel();

  std::map<std::string, Ref<UIPanel>> panel_dict;
  static inline Ref<UIManager> _instance;
};

}  // namespace brimble
