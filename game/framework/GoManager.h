// GoManager: the registry of controllers. On creation it files every GoController below it (also on
// inactive objects) under the registered name of its concrete class, so that any code reaches a
// controller with GoManager::GetController<T>() without holding a reference.
#pragma once
#include <map>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Handle.h"
#include "game/framework/GoController.h"

namespace brimble {

class GoManager : public Extends<GoManager, LBehaviour> {
 public:
  std::vector<Ref<GoController>> controllerlist;             // every controller below, tree order
  std::map<std::string, Ref<GoController>> controller_dict;  // concrete class name -> controller
  static inline Ref<GoManager> _instance;                    // the registry in use

  void Awake() override;  // creation step: GetControl() then SaveToDict()
  void SaveToDict();      // rebuilds controller_dict from controllerlist, sets _instance

  // The registered controller whose concrete class is T. Asking for a class that has no
  // controller (or for a base class such as GoController) is a programmer error: it asserts,
  // logs and gives null.
  template <class T>
  static T* GetController() {
    return static_cast<T*>(Lookup(typeid(T)));
  }

 private:
  void GetControl();
  static GoController* Lookup(std::type_index type);
};

}  // namespace brimble
