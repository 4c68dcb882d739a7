// Feeds arbitrary bytes to the shop's catalogue reader: a broken catalogue gives fewer items with
// a message, never a crash; every item read is a whole record.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/files/Log.h"
#include "game/economy/ShopManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool init = [] {
    brimble::Log::SetStderr(false);
    return true;
  }();
  (void)init;
  brimble::ShopManager shop;
  shop.xmlAsset.path = "Resources/Xml/ShopItems";
  shop.xmlAsset.text =
      std::make_shared<const std::string>(reinterpret_cast<const char*>(data), size);
  const auto items = shop.ReadCatalogue();
  // The list it gives is stored and read back as the game does.
  std::vector<brimble::ShopItemClass> back;
  std::string error;
  if (!brimble::ShopListFromJson(brimble::ShopListToJson(items), back, error) || back != items)
    std::abort();
  return 0;
}
