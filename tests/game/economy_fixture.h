// The economy tests' world: a scene with the shop (its catalogue given per test as text), the
// panels and the sign-in and gift controllers, and a helper that restarts the game while keeping
// the settings store, as a player closing and reopening it would.
#pragma once
#include <memory>
#include <string>

#include "engine/core/Clock.h"
#include "game/economy/ShopManager.h"
#include "game/level/LevelController.h"
#include "tests/game/test_framework_fixture.h"

namespace brimble::testing {

// Catalogue lines: <Item id=".." price=".." unlocklevel=".." videocount=".."/>.
inline std::string Catalogue(std::initializer_list<ShopItemClass> items) {
  std::string s = "<Shop>\n";
  for (const ShopItemClass& i : items)
    s += "  <Item id=\"" + std::to_string(i.id) + "\" price=\"" + std::to_string(i.price) +
         "\" unlocklevel=\"" + std::to_string(i.unLockLevel) + "\" videocount=\"" +
         std::to_string(i.videoCount) + "\"/>\n";
  return s + "</Shop>";
}

class EconomyWorld : public GameWorld {
 protected:
  void SetUp() override {
    GameWorld::SetUp();
    Log::SetStderr(false);
    LevelController::levelNumber = 1;
    StringClass::uiDict = {{4, "In use"}, {5, "Unlock"}, {6, "Select"}};
  }
  void TearDown() override {
    LevelController::levelNumber = 1;
    StringClass::uiDict.clear();
    LocalClock::UseSystemTime();
    Log::SetStderr(true);
    GameWorld::TearDown();
  }

  // Loads `scene` with the object "Shop" (inactive in the file) given `catalogue`, then wakes it.
  ShopManager* StartShop(const std::string& scene, const std::string& catalogue) {
    Scene::Get().Clear();
    LoadText(scene);
    SceneObject* o = Scene::Get().Find("Main")->FindInTree("Shop");
    EXPECT_NE(o, nullptr);
    if (!o) return nullptr;
    ShopManager* shop = o->GetComponent<ShopManager>();
    shop->xmlAsset.path = "Resources/Xml/TestShop";
    shop->xmlAsset.text = std::make_shared<const std::string>(catalogue);
    o->SetActive(true);
    return shop;
  }
};

}  // namespace brimble::testing
