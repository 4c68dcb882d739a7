// Feeds arbitrary bytes to the readers of the two stored lists (the level records and the shop
// items, JSON in the settings store): the first byte picks the list. A list is read or refused
// with a reason, never a crash or a hang; whatever is read is written and read back the same.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/files/Log.h"
#include "game/economy/ShopItemClass.h"
#include "game/level/LevelClass.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool init = [] {
    brimble::Log::SetStderr(false);
    return true;
  }();
  (void)init;
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  std::string error;
  if ((data[0] & 1) == 0) {
    std::vector<brimble::LevelClass> list;
    if (!brimble::LevelListFromJson(text, list, error)) {
      if (error.empty()) std::abort();
      return 0;
    }
    std::vector<brimble::LevelClass> back;
    if (!brimble::LevelListFromJson(brimble::LevelListToJson(list), back, error)) std::abort();
    if (brimble::LevelListToJson(back) != brimble::LevelListToJson(list)) std::abort();
  } else {
    std::vector<brimble::ShopItemClass> items;
    if (!brimble::ShopListFromJson(text, items, error)) {
      if (error.empty()) std::abort();
      return 0;
    }
    std::vector<brimble::ShopItemClass> back;
    if (!brimble::ShopListFromJson(brimble::ShopListToJson(items), back, error) || back != items)
      std::abort();
  }
  return 0;
}
