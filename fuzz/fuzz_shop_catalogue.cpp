// Feeds arbitrary bytes to the shop's catalogue as the game meets it: read at a first start (the
// list built from it and stored), at a later start over a stored list from a shorter catalogue
// (grown by the new items), over a damaged stored list (kept aside and rebuilt) and over an
// equipped id the catalogue lacks; then every item is equipped and its state asked, as the shop
// screen does. A broken catalogue gives fewer items with a message, never a crash; every item
// read is a whole record, and the shop always ends with a skin it knows equipped.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/files/Log.h"
#include "engine/files/SceneFile.h"
#include "engine/files/SettingsStore.h"
#include "game/economy/ShopManager.h"

namespace {

using brimble::ShopItemClass;
using brimble::ShopManager;

constexpr const char* kScene =
    R"(<Object name="Main"><Object name="Shop" active="false"><ShopManager/></Object></Object>)";

// Starts the shop on the store as it stands, as the start screen's load does.
ShopManager* Start(const std::shared_ptr<const std::string>& catalogue) {
  brimble::Scene::Get().Clear();
  brimble::SceneFile::Roots roots;
  std::string error;
  if (!brimble::SceneFile::Parse(kScene, "fuzz.xml", roots, error)) std::abort();
  brimble::Scene::Get().LoadScene(std::move(roots));
  brimble::SceneObject* o = brimble::Scene::Get().Find("Main")->FindInTree("Shop");
  auto* shop = o->GetComponent<ShopManager>();
  shop->xmlAsset.path = "Resources/Xml/ShopItems";
  shop->xmlAsset.text = catalogue;
  for (const char* name : {"apple", "banana", "cat", "fish", "bee", "bird"}) {
    shop->sprites.push_back({std::string("art/props/") + name});
    shop->changesprites.push_back({std::string("art/props/") + name + "_alt"});
  }
  o->SetActive(true);  // its creation step reads the catalogue and the store
  // Whatever was stored, the skin worn is one the shop has.
  bool known = false;
  for (const ShopItemClass& i : shop->shopItems) known |= i.id == shop->equipId;
  if (!known && shop->equipId != 0) std::abort();
  return shop;
}

// The shop screen: every cell's state, each skin equipped in turn with a background listening.
void Browse(ShopManager& shop) {
  int heard = 0;
  shop.BindEvent(&shop, [&](const brimble::Sprite&, const brimble::Sprite&) { ++heard; });
  const std::vector<ShopItemClass> items = shop.shopItems;
  for (const ShopItemClass& i : items) {
    (void)i.State();
    shop.EquipShopItem(i.id);
  }
  shop.ClearBind(&shop);
  if (heard != static_cast<int>(items.size()) + 1) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool init = [] {
    brimble::Log::SetStderr(false);
    return true;
  }();
  (void)init;
  const auto catalogue =
      std::make_shared<const std::string>(reinterpret_cast<const char*>(data), size);
  brimble::SettingsStore& store = brimble::SettingsStore::Get();  // memory only

  {
    ShopManager reader;
    reader.xmlAsset.text = catalogue;
    const auto items = reader.ReadCatalogue();
    // The list it gives is stored and read back as the game does.
    std::vector<ShopItemClass> back;
    std::string error;
    if (!brimble::ShopListFromJson(brimble::ShopListToJson(items), back, error) || back != items)
      std::abort();
  }

  store.DeleteAll();
  ShopManager* shop = Start(catalogue);  // a first start
  const std::vector<ShopItemClass> built = shop->shopItems;
  Browse(*shop);

  // A later start, after an update added the second half of the catalogue.
  const std::vector<ShopItemClass> older(built.begin(), built.begin() + built.size() / 2);
  store.SetString("ShopJsonKey", brimble::ShopListToJson(older));
  store.SetInt("EquipedIdKey", built.empty() ? 0 : built.back().id);
  shop = Start(catalogue);
  if (shop->shopItems.size() < built.size()) std::abort();
  Browse(*shop);

  // A damaged stored list, and an equipped id past the catalogue.
  store.SetString("ShopJsonKey", R"([{"id":0,"price":"free"}])");
  store.SetInt("EquipedIdKey", 1 << 20);
  shop = Start(catalogue);
  if (shop->shopItems.size() < built.size()) std::abort();

  brimble::Scene::Get().Clear();
  store.DeleteAll();
  return 0;
}
