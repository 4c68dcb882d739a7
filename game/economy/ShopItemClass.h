// ShopItemClass: one skin of the shop and the player's progress on it (keys still to pay, videos
// still to watch), persisted as a whole list under "ShopJsonKey".
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Assets.h"
#include "game/economy/ShopItemState.h"

namespace brimble {

class ShopItemClass {
 public:
  int id = 0;           // index of the skin's pictures in ShopManager's sprite lists
  int price = 0;        // keys still to pay; 0 once paid or free
  int unLockLevel = 0;  // the level number from which the item is offered
  int videoCount = 0;   // rewarded videos still to watch; 0 once done or none needed

  bool operator==(const ShopItemClass&) const = default;

  // The first lock that still applies: level, then videos, then price; else equipped or owned.
  ShopItemState State() const;
  const Sprite& ItemSprite() const;  // ShopManager::Instance's main picture for id
  void VideoComplete();              // one video watched: the last one equips the skin
  void PriceClear();                 // stores it as bought, then spends the keys; equips it
  void Equiped();                    // equips the skin (saves and tells the backgrounds)
};

// The stored list: a compact JSON array of {"id","price","unLockLevel","videoCount"}.
std::string ShopListToJson(const std::vector<ShopItemClass>& items);
// Reads the list item by item and member by member. False, with the reason, only for text that
// is not a JSON list; `out` is then untouched. A member that is missing, of another kind, negative
// or huge takes the value of the catalogue's item at that place (or 0 past its end), each such
// repair said in `repairs`, and the item's other members are kept.
bool ShopListFromJson(std::string_view text, std::vector<ShopItemClass>& out, std::string& error,
                      const std::vector<ShopItemClass>* catalogue = nullptr,
                      std::vector<std::string>* repairs = nullptr);

}  // namespace brimble
