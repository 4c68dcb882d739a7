// The shop as shipped, in the main scene: the catalogue's skins all have both pictures, a first
// start shows skin 0 on every background, and equipping a free skin from the start screen's shop
// changes the backgrounds behind the shop, on the start screen and in the level selection.
#include <pugixml.hpp>

#include "engine/ui/Image.h"
#include "game/economy/ShopItemUI.h"
#include "game/economy/ShopManager.h"
#include "tests/game/economy_fixture.h"

namespace brimble::testing {
namespace {

class ShippedShop : public EconomyWorld {
 protected:
  void SetUp() override {
    EconomyWorld::SetUp();
    Load("scenes/Main");
    ASSERT_TRUE(GameEntryBase::StartError().empty()) << GameEntryBase::StartError();
    Frames(2);
    CollectTodaysKeys();
    shop = ShopManager::Instance.get();
    ASSERT_NE(shop, nullptr);
  }
  // The background picture of a screen: either frame of the skin counts, as they alternate.
  static std::string Skin(const std::string& screen) {
    std::string path = Find(screen)->GetComponent<Image>()->GetSprite().path;
    if (path.ends_with("_alt")) path.resize(path.size() - 4);
    return path;
  }
  ShopManager* shop = nullptr;
};

TEST_F(ShippedShop, EveryCatalogueSkinHasAMainAndAnAlternatePictureAndACell) {
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(shop->xmlAsset.text->c_str()));
  ASSERT_EQ(doc.first_child(), doc.document_element());  // nothing before the root element
  const size_t items = shop->shopItems.size();
  EXPECT_GE(items, 8u);
  EXPECT_EQ(shop->sprites.size(), items);
  EXPECT_EQ(shop->changesprites.size(), items);
  for (size_t i = 0; i < items; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(shop->shopItems[i].id, static_cast<int>(i));
    EXPECT_EQ(shop->changesprites[i].path, shop->sprites[i].path + "_alt");
  }
  EXPECT_EQ(Scene::Get().FindComponents<ShopItemUI>(true).size(), items);  // a cell for each
  EXPECT_EQ(shop->shopItems[0], (ShopItemClass{0, 0, 0, 0}));              // the free starting skin
  EXPECT_EQ(SettingsStore::Get().GetInt("shopLoadVersion"), 1);
}

TEST_F(ShippedShop, AFreeSkinEquippedInTheShopChangesEveryBackground) {
  EXPECT_EQ(Skin("[UI]/StartPanel"), "art/bg/bg_sky");
  Tap("StartPanel/SkinBtn");
  ASSERT_NE(Find("[UI]/ShopPanel"), nullptr);
  EXPECT_EQ(Skin("[UI]/ShopPanel"), "art/bg/bg_sky");
  Tap("Grid/Cell3");  // the meadow, free from the start
  EXPECT_EQ(SettingsStore::Get().GetInt("EquipedIdKey"), 3);
  EXPECT_EQ(Skin("[UI]/ShopPanel"), "art/bg/bg_meadow");
  Tap("ShopPanel/CloseBtn");
  ASSERT_NE(Find("[UI]/StartPanel"), nullptr);  // back where the shop was opened from
  EXPECT_EQ(Skin("[UI]/StartPanel"), "art/bg/bg_meadow");
  Tap("StartPanel/LevelBtn");
  Frames(2);
  EXPECT_EQ(Skin("[UI]/LevelSelectPanel"), "art/bg/bg_meadow");
}

}  // namespace
}  // namespace brimble::testing
