// ShopManager: the skin shop's controller. It builds the item list from the catalogue on a first
// run, keeps the player's progress under "ShopJsonKey", and tells its listeners (the backgrounds)
// the two pictures of the equipped skin whenever it changes.
#pragma once
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Handle.h"
#include "game/economy/ShopItemClass.h"
#include "game/framework/GoController.h"

namespace brimble {

class ShopPanel;

class ShopManager : public Extends<ShopManager, GoController> {
 public:
  using EquipListener = std::function<void(const Sprite& main, const Sprite& change)>;
  // A listener with the owner that binds and later clears it (a background passes `this`).
  struct Listener {
    const void* owner;
    EquipListener action;
  };

  // The shop in use, set in the creation step (bind from a first frame on, not from Awake).
  static inline Ref<ShopManager> Instance;

  TextAsset xmlAsset;                    // the catalogue (Resources/Xml/ShopItems)
  std::vector<Sprite> sprites;           // main picture of each skin, by id; also the cell picture
  std::vector<Sprite> changesprites;     // alternate picture of each skin, by id
  std::vector<ShopItemClass> shopItems;  // the items, in catalogue order
  std::string shopJsonKey = "ShopJsonKey";
  std::string shopLoadVersion = "shopLoadVersion";
  std::string equipedIdKey = "EquipedIdKey";
  int versionid = 1;                // the current catalogue version
  int equipId = 0;                  // id of the equipped item
  Ref<ShopPanel> shopPanel;         // the shop screen
  std::vector<Listener> onEquiped;  // told both pictures on every equip

  // Where a damaged stored list is kept instead of being thrown away.
  static constexpr const char* kShopJsonBackupKey = "ShopJsonKey.damaged";

  void Awake() override;  // Instance, then the stored list or a fresh one from the catalogue

  void InitShops();            // shopItems from the catalogue; item 0 equipped
  void LoadShop();             // the stored list, grown by items the catalogue gained since
  void SaveShop();             // the list and the equipped id to the settings store
  void EquipShopItem(int id);  // equips, saves, refreshes the shop and tells the listeners
  void SaveAndUpdate();        // saves and refreshes every shop cell
  // Opens the shop; `hideReturn` (may be empty) runs whenever it hides.
  void ShowShopPanel(std::function<void()> hideReturn);
  // Calls `action` at once with the equipped skin's pictures, then on every equip until
  // ClearBind(owner).
  void BindEvent(const void* owner, EquipListener action);
  void ClearBind(const void* owner);  // removes every listener bound by `owner`

  // The pictures of skin `id`; empty (and reported) for an id the sprite lists do not cover.
  const Sprite& MainSprite(int id) const;
  const Sprite& ChangeSprite(int id) const;
  const Sprite& EquipedSprite() const { return MainSprite(equipId); }
  const Sprite& EquipedChangeSprite() const { return ChangeSprite(equipId); }
  size_t MainSpriteCount() const { return std::min(sprites.size(), changesprites.size()); }

  // The catalogue's items, in order. A malformed catalogue or item is reported with file and
  // line; the items before the fault are kept.
  std::vector<ShopItemClass> ReadCatalogue() const;
};

}  // namespace brimble
