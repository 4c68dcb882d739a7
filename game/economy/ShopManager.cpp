// The shop controller: building, growing and storing the item list, equipping, and the listeners.
#include "game/economy/ShopManager.h"

#include <algorithm>
#include <pugixml.hpp>

#include "engine/core/TypeRegistry.h"
#include "engine/files/Log.h"
#include "engine/files/SettingsStore.h"
#include "game/economy/ShopPanel.h"
#include "game/framework/XmlExtend.h"

namespace brimble {

namespace {
const TypeRegistration<ShopManager> reg("ShopManager", [](auto& t) {
  t.Field("xmlAsset", &ShopManager::xmlAsset)
      .Field("sprites", &ShopManager::sprites)
      .Field("changesprites", &ShopManager::changesprites)
      .Field("shopPanel", &ShopManager::shopPanel);
});

// Returned by reference from MainSprite and ChangeSprite when an id has no picture, so it has to
// outlive the call and cannot be a local there.
const Sprite kNoSprite{};

// Accepts only a value that is a whole number from end to end: "12" passes, while "12x", " 12",
// "+12", "" and a number too large for int fail. A failed read may still have changed `out` ("12x"
// leaves 12, "-5" leaves -5), so the caller must drop the item on false.
bool ReadInt(const pugi::xml_node& e, const char* name, int& out) {
  const pugi::xml_attribute a = e.attribute(name);
  if (!a) return false;
  const std::string_view s = a.value();
  if (s.empty()) return false;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  // Ids, prices, levels and video counts are never below zero: a negative price would pay keys.
  return ec == std::errc{} && end == s.data() + s.size() && out >= 0;
}
}  // namespace

// On a first run the stored version reads as 0, which differs from versionid 1, so the list comes
// fresh from the catalogue. Raising versionid sends every player down that branch once: stored
// progress is not read, and skin 0 is equipped. The version is written after the list, so that it
// never vouches for a list not yet handed to the store.
void ShopManager::Awake() {
  Instance = this;
  if (SettingsStore::Get().GetInt(shopLoadVersion, 0) == versionid) {
    LoadShop();
  } else {
    InitShops();
    SaveShop();
    SettingsStore::Get().SetInt(shopLoadVersion, versionid);
  }
}

std::vector<ShopItemClass> ShopManager::ReadCatalogue() const {
  std::vector<ShopItemClass> items;
  const std::string where = xmlAsset.path.empty() ? "the shop catalogue" : xmlAsset.path + ".xml";
  if (!xmlAsset.text) {
    Log::Error("ShopManager", "no catalogue set (xmlAsset); the shop has no items");
    return items;
  }
  const std::string& text = *xmlAsset.text;
  pugi::xml_document doc;
  const pugi::xml_parse_result r = doc.load_buffer(text.data(), text.size());
  if (!r) {
    Log::Error("ShopManager", where + ": malformed XML at byte " + std::to_string(r.offset) + ": " +
                                  r.description());
    return items;
  }
  // Comments between the items are nodes too; the element test skips them, so they neither count
  // as items nor end the list.
  for (pugi::xml_node e = doc.document_element().first_child(); e; e = e.next_sibling()) {
    if (e.type() != pugi::node_element) continue;
    ShopItemClass item;
    const char* bad = nullptr;
    if (!ReadInt(e, "id", item.id))
      bad = "id";
    else if (!ReadInt(e, "price", item.price))
      bad = "price";
    else if (!ReadInt(e, "unlocklevel", item.unLockLevel))
      bad = "unlocklevel";
    else if (!ReadInt(e, "videocount", item.videoCount))
      bad = "videocount";
    if (bad) {
      Log::Error("ShopManager", where + ":" + std::to_string(XmlExtend::LineOf(e, text)) +
                                    ": item <" + e.name() + "> needs a whole number \"" + bad +
                                    "\"; the catalogue stops before it");
      // Stopping, rather than skipping the item, keeps every position true: LoadShop matches
      // stored and catalogue items by index, and one left out would shift all that follow.
      break;
    }
    items.push_back(item);
  }
  return items;
}

void ShopManager::InitShops() {
  shopItems = ReadCatalogue();
  equipId = 0;
}

// Runs in a fixed order: read or rebuild the list, save repairs, append new items, then check the
// equipped id against the finished list. Checking the id earlier would reject a skin that only the
// append brings in.
void ShopManager::LoadShop() {
  SettingsStore& store = SettingsStore::Get();
  const std::string text = store.GetString(shopJsonKey, "");
  std::string why;
  std::vector<ShopItemClass> stored;
  std::vector<std::string> repairs;
  std::vector<ShopItemClass> catalogue = ReadCatalogue();
  if (text.empty()) why = "it is missing";
  // The catalogue can always give a fresh list; what the player had is kept aside under a key of
  // its own, never lost and never replaced by a later failure.
  if (!why.empty() || !ShopListFromJson(text, stored, why, &catalogue, &repairs)) {
    const std::string kept = text.empty() ? "" : store.KeepAside(kShopJsonBackupKey, text);
    Log::Warn("ShopManager", "the stored shop list cannot be read (" + why + ")" +
                                 (kept.empty() ? "" : "; kept under \"" + kept + "\"") +
                                 " and rebuilt from the catalogue");
    // A failed parse may have left some items behind. Once emptied, the list is shorter than any
    // catalogue with items, so the growth step below refills and saves it.
    stored.clear();
  } else if (!repairs.empty()) {
    for (const std::string& r : repairs) Log::Warn("ShopManager", "the stored shop list's " + r);
    const std::string kept = store.KeepAside(kShopJsonBackupKey, text);
    Log::Warn("ShopManager", "the stored shop list as it was is kept under \"" + kept + "\"");
  }
  shopItems = std::move(stored);
  equipId = store.GetInt(equipedIdKey, 0);
  if (!repairs.empty()) SaveShop();  // the list as read, so the next start reads it cleanly
  // Growth goes by position: with 3 stored items and 5 in the catalogue, the items at indexes 3
  // and 4 are appended. New items must therefore go at the catalogue's end. A catalogue that is
  // shorter, or cut short by a bad item, removes nothing from the player's list.
  if (shopItems.size() < catalogue.size()) {
    for (size_t i = shopItems.size(); i < catalogue.size(); ++i) shopItems.push_back(catalogue[i]);
    Log::Line("UpdateShop");
    SaveShop();
  }
  // A damaged equipped id would leave every background without a picture.
  const bool known = std::any_of(shopItems.begin(), shopItems.end(),
                                 [this](const ShopItemClass& i) { return i.id == equipId; });
  // MainSpriteCount is the smaller of the two picture lists, so the id needs both pictures: with 6
  // main and 5 alternate ones, id 5 falls back to 0. A negative id turns into a huge size_t and
  // falls back as well.
  if (!known || MainSpriteCount() <= static_cast<size_t>(equipId)) {
    Log::Warn("ShopManager", "the stored equipped skin " + std::to_string(equipId) +
                                 " is not in the shop; skin 0 is equipped instead");
    equipId = 0;
    SaveShop();
  }
}

void ShopManager::SaveShop() {
  // The list and the skin worn with it, as one: the worn skin is always one the list has earned.
  SettingsStore::Together together;
  SettingsStore::Get().SetString(shopJsonKey, ShopListToJson(shopItems));
  SettingsStore::Get().SetInt(equipedIdKey, equipId);
}

// Saves and refreshes the cells before any listener runs, so a listener sees the new equipId
// already stored. The items' own states are not touched here.
void ShopManager::EquipShopItem(int id) {
  equipId = id;
  SaveAndUpdate();
  // Leaving early also spares the picture lookups, which would log an error for an uncovered id
  // that nobody is waiting for.
  if (onEquiped.empty()) return;
  const Sprite main = MainSprite(id), change = ChangeSprite(id);
  auto listeners = onEquiped;  // a listener may bind or clear others
  for (auto& l : listeners)
    if (l.action) l.action(main, change);
}

void ShopManager::SaveAndUpdate() {
  SaveShop();
  if (ShopPanel* p = shopPanel.get()) p->UpdateInfo(shopItems);
}

void ShopManager::ShowShopPanel(std::function<void()> hideReturn) {
  ShopPanel* p = shopPanel.get();
  if (!p) {
    Log::Error("ShopManager", "no shopPanel set on \"" + Object()->Name() + "\"");
    return;
  }
  // The panel gets the list itself, not a copy, and its cells keep pointers to the items. Adding
  // or removing items after the creation step would leave those pointers dangling.
  p->Show(shopItems, std::move(hideReturn));
}

// Binding twice with one owner makes two entries, and both are told on each equip until ClearBind
// removes them together. The first call uses the parameter, not the stored entry, so it stays
// valid even if `action` binds another listener and the vector moves.
void ShopManager::BindEvent(const void* owner, EquipListener action) {
  onEquiped.push_back({owner, action});
  if (action) action(MainSprite(equipId), ChangeSprite(equipId));
}

void ShopManager::ClearBind(const void* owner) {
  std::erase_if(onEquiped, [owner](const Listener& l) { return l.owner == owner; });
}

// The reference points into `sprites` and holds only until that vector changes; EquipShopItem
// takes copies before it calls out to listeners.
const Sprite& ShopManager::MainSprite(int id) const {
  if (id >= 0 && static_cast<size_t>(id) < sprites.size()) return sprites[static_cast<size_t>(id)];
  Log::Error("ShopManager", "skin " + std::to_string(id) + " has no picture in sprites");
  return kNoSprite;
}

const Sprite& ShopManager::ChangeSprite(int id) const {
  if (id >= 0 && static_cast<size_t>(id) < changesprites.size())
    return changesprites[static_cast<size_t>(id)];
  Log::Error("ShopManager", "skin " + std::to_string(id) + " has no picture in changesprites");
  return kNoSprite;
}

}  // namespace brimble
