// A shop item's state rules, buying and video progress, and the JSON of the stored list.
#include "game/economy/ShopItemClass.h"

#include <nlohmann/json.hpp>

#include "engine/files/Log.h"
#include "game/economy/CoinManager.h"
#include "game/economy/ShopManager.h"
#include "game/level/LevelController.h"

namespace brimble {

ShopItemState ShopItemClass::State() const {
  if (LevelController::levelNumber < unLockLevel) return ShopItemState::LevelLock;
  if (videoCount != 0) return ShopItemState::VideoLock;
  if (price != 0) return ShopItemState::PriceLock;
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
  CoinManager::AddCoin(-price);
  price = 0;
  Log::Line("购买 " + std::to_string(id));
  Equiped();
}

void ShopItemClass::VideoComplete() {
  if (videoCount <= 0) return;
  videoCount -= 1;
  Log::Line("视频奖励 " + std::to_string(id));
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

bool ShopListFromJson(std::string_view text, std::vector<ShopItemClass>& out, std::string& error) {
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded()) {
    error = "not JSON";
    return false;
  }
  if (!j.is_array()) {
    error = "not a list";
    return false;
  }
  std::vector<ShopItemClass> list;
  for (size_t i = 0; i < j.size(); ++i) {
    const auto& o = j[i];
    const std::string where = "item " + std::to_string(i);
    if (!o.is_object()) {
      error = where + " is not an object";
      return false;
    }
    ShopItemClass item;
    for (auto [key, member] :
         {std::pair{"id", &ShopItemClass::id}, std::pair{"price", &ShopItemClass::price},
          std::pair{"unLockLevel", &ShopItemClass::unLockLevel},
          std::pair{"videoCount", &ShopItemClass::videoCount}}) {
      auto it = o.find(key);
      if (it == o.end() || !it->is_number_integer()) {
        error = where + ": \"" + key + "\" is missing or not a whole number";
        return false;
      }
      item.*member = it->get<int>();
    }
    list.push_back(item);
  }
  out = std::move(list);
  return true;
}

}  // namespace brimble
