// What the controller registry (GoManager) and the panel registry (UIManager) share: components
// filed under the registered name of their concrete class, and found again by the C++ class
// alone. A lookup that finds nothing stops the game naming the class (engine/core/Stop.h), in
// every build; it never hands back a null.
#pragma once
#include <map>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Scene.h"
#include "engine/core/Stop.h"
#include "engine/core/TypeRegistry.h"

namespace brimble {

// Manager provides: static Ref<Manager> _instance, void Register() (collects and files its items,
// setting _instance), Dict() (the name -> item map), and kModule / kItem for messages.
template <class Manager, class Item>
struct ClassRegistry {
  static void File(const std::vector<Ref<Item>>& list, std::map<std::string, Ref<Item>>& dict) {
    dict.clear();
    for (const auto& r : list)
      if (Item* item = r.get()) dict[item->TypeName()] = item;
  }

  static Item& Lookup(std::type_index type) {
    const TypeInfo* info = TypeRegistry::Get().Find(type);
    const std::string name = info ? info->name : std::string(type.name());
    Manager* m = Manager::_instance.get();
    if (!m) {
      // The creation order of objects is the engine's: a lookup from a creation step may come
      // before the manager's own. Register on first use then.
      for (Manager* found : Scene::Get().FindComponents<Manager>(false)) {
        found->Register();
        m = found;
        break;
      }
    }
    if (m) {
      auto it = m->Dict().find(name);
      if (it != m->Dict().end())
        if (Item* item = it->second.get()) return *item;
    }
    Stop(Manager::kModule,
         m ? std::string("no ") + Manager::kItem + " registered as " + name
           : std::string("no ") + Manager::kModule + " in the scene (asked for " + name + ")");
  }
};

}  // namespace brimble
