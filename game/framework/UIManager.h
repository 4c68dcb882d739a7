// UIManager: the registry of panels. On creation it files every UIPanel below "[UI]" (hidden ones
// too) under the registered name of its concrete class, so that code shows, hides or reaches a
// panel by its class alone: UIManager::ShowPanel<VictoryPanel>().
#pragma once
#include <map>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Handle.h"
#include "game/framework/UIPanel.h"

namespace brimble {

class UIManager : public Extends<UIManager, LBehaviour> {
 public:
  std::vector<Ref<UIPanel>> panel_list;  // every panel below "[UI]", tree order

  void Awake() override;  // creation step: GetPanel() then SaveToDict()
  void SaveToDict();      // rebuilds the dictionary from panel_list, sets the registry in use

  // The registered panel whose concrete class is T. An unregistered class is a programmer
  // error: it asserts, logs and gives null (and the Show/Hide forms do nothing).
  template <class T>
  static T* GetPanel() {
    return static_cast<T*>(Lookup(typeid(T)));
  }
  template <class T>
  static void ShowPanel() {
    if (UIPanel* p = Lookup(typeid(T))) p->Show();
  }
  template <class T>
  static void HidePanel() {
    if (UIPanel* p = Lookup(typeid(T))) p->Hide();
  }

  static UIManager* Instance() { return _instance.get(); }

 private:
  void GetPanel();
  static UIPanel* Lookup(std::type_index type);

  std::map<std::string, Ref<UIPanel>> panel_dict;
  static inline Ref<UIManager> _instance;
};

}  // namespace brimble
