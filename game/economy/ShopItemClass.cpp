// A shop item's state rules, buying and video progress, and the JSON of the stored list.
#include "game/economy/ShopItemClass.h"

#include <nlohmann/json.hpp>
#include <limits>
#include <tuple>

#include "engine/files/Log.h"
#include "engine/files/SettingsStore.h"
#include "game/economy/CoinManager.h"
#include "game/economy/ShopManager.h"
#include "game/framework/StoredJson.h"
#include "game/level/LevelController.h"

namespace brimble {

// Works out what still blocks a skin, moves the player's progress on it forward, and turns the
// list of skins into JSON and back. The state is computed afresh from the remaining counters and
// the level, never stored, so changing a counter is enough to change it. Buying and the last video
// both end in Equiped, which goes through ShopManager to save the list. Reading builds a separate
// list and hands it over only at the end.
ShopItemState ShopItemClass::State() const {
  if (LevelController::levelNumber < unLockLevel) return ShopItemState::LevelLock;
  if (videoCount != 0) return ShopItemState::VideoLock;
  if (price != 0) return ShopItemState::PriceLock;
  // Without a manager nothing counts as equipped, and an owned skin reads as UnLock.
  const ShopManager* shop = ShopManager::Instance.get();
  if (shop && id == shop->equipId) return ShopItemState::Equiped;
  return ShopItemState::UnLock;
}

const Sprite& ShopItemClass::ItemSprite() const {
  return ShopManager::Instance->MainSprite(id);
}

void ShopItemClass::Equiped() {
  Log::Line("装备 " + std::to_string(id));
  ShopManager::Instance->EquipShopItem(id);
}

void ShopItemClass::PriceClear() {
  // The skin, its price and its wearing reach the store as one: a stop at any moment leaves the
  // skin bought and paid for, or neither.
  const int paid = price;
  price = 0;
  SettingsStore::Together together;
  ShopManager::Instance->SaveShop();
  CoinManager::AddCoin(-paid);
  Log::Line("购买 " + std::to_string(id));
  Equiped();
}

void ShopItemClass::VideoComplete() {
  // A further completion after the last one changes nothing and cannot push the count below zero.
  if (videoCount <= 0) return;
  videoCount -= 1;
  Log::Line("视频奖励 " + std::to_string(id));
  // Both branches save: with 2 videos left the count becomes 1 and is stored here, with 1 left it
  // becomes 0 and equipping stores it.
  if (videoCount > 0)
    ShopManager::Instance->SaveShop();
  else
    Equiped();
}

std::string ShopListToJson(const std::vector<ShopItemClass>& items) {
  nlohmann::ordered_json arr = nlohmann::ordered_json::array();
  for (const ShopItemClass& it : items) {
    nlohmann::ordered_json o;
    o["id"] = it.id;
    o["price"] = it.price;
    o["unLockLevel"] = it.unLockLevel;
    o["videoCount"] = it.videoCount;
    arr.push_back(std::move(o));
  }
  return arr.dump();
}

bool ShopListFromJson(std::string_view text, std::vector<ShopItemClass>& out, std::string& error,
                      const std::vector<ShopItemClass>* catalogue,
                      std::vector<std::string>* repairs) {
  nlohmann::json j;
  if (!ParseStoredJson(text, j, error)) return false;
  if (!j.is_array()) {
    error = "not a list";
    return false;
  }
  const auto repair = [repairs](std::string what) {
    if (repairs) repairs->push_back(std::move(what));
  };
  constexpr size_t kMaxItems = 10000;
  // Any whole number an int holds and the catalogue could give; never a negative one.
  constexpr long long kMax = std::numeric_limits<int>::max();
  std::vector<ShopItemClass> list;
  for (size_t i = 0; i < j.size() && i < kMaxItems; ++i) {
    const auto& o = j[i];
    const std::string where = "item " + std::to_string(i);
    // What the catalogue says of this place: the safe value of a member that cannot be read.
    ShopItemClass item;
    if (catalogue && i < catalogue->size()) item = (*catalogue)[i];
    if (!o.is_object()) {
      repair(where + " is not an object; the catalogue's item stands for it");
      list.push_back(item);
      continue;
    }
    for (auto [key, member, hi] :
         {std::tuple{"id", &ShopItemClass::id, kMax}, std::tuple{"price", &ShopItemClass::price, kMax},
          std::tuple{"unLockLevel", &ShopItemClass::unLockLevel, kMax},
          std::tuple{"videoCount", &ShopItemClass::videoCount, kMax}}) {
      auto it = o.find(key);
      bool ok = it != o.end() && it->is_number_integer();
      if (ok && it->is_number_unsigned()) ok = it->get<unsigned long long>() <= static_cast<unsigned long long>(hi);
      if (ok && !it->is_number_unsigned()) ok = it->get<long long>() >= 0 && it->get<long long>() <= hi;
      if (ok) {
        item.*member = static_cast<int>(it->get<long long>());
      } else {
        repair(where + ": \"" + key + "\" " +
               (it == o.end() ? std::string("is missing") : ShownJson(*it)) +
               "; the catalogue's " + std::to_string(item.*member) + " is taken");
      }
    }
    list.push_back(item);
  }
  if (j.size() > kMaxItems) repair("the list is cut at " + std::to_string(kMaxItems) + " items");
  out = std::move(list);
  return true;
}

}  // namespace brimble
