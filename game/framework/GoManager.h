// GoManager: the registry of controllers. On creation it files every GoController below it (also on
// inactive objects) under the registered name of its concrete class, so that any code reaches a
// controller with GoManager::GetController<T>() without holding a reference.
#pragma once
#include <map>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Handle.h"
#include "game/framework/ClassRegistry.h"
#include "game/framework/GoController.h"

namespace brimble {

class GoManager : public Extends<GoManager, LBehaviour> {
 public:
  std::vector<Ref<GoController>> controllerlist;             // every controller below, tree order
  std::map<std::string, Ref<GoController>> controller_dict;  // concrete class name -> controller
  static inline Ref<GoManager> _instance;                    // the registry in use

  void Awake() override;  // creation step: GetControl() then SaveToDict()
  void SaveToDict();      // rebuilds controller_dict from controllerlist, sets _instance

  // The registered controller whose concrete class is T, never null. Asking for a class that has
  // no controller (or for a base class such as GoController) stops the game naming the class.
  template <class T>
  static T* GetController() {
    static_assert(std::is_base_of_v<GoController, T>);
    return static_cast<T*>(&Registry::Lookup(typeid(T)));
  }

  static constexpr const char* kModule = "GoManager";
  static constexpr const char* kItem = "controller";
  void Register() {  // collects and files the controllers, and becomes the registry in use
    GetControl();
    SaveToDict();
  }
  const std::map<std::string, Ref<GoController>>& Dict() const { return controller_dict; }

 private:
  using Registry = ClassRegistry<GoManager, GoController>;
  void GetControl();
};

}  // namespace brimble
