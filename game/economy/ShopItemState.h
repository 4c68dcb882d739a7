// ShopItemState: what stands between the player and a skin, in the order the locks are lifted.
#pragma once

namespace brimble {

enum class ShopItemState {
  LevelLock = 0,  // the player has not reached the item's level yet
  VideoLock = 1,  // rewarded videos still to watch
  PriceLock = 2,  // keys still to pay
  Equiped = 3,    // the skin on the backgrounds now
  UnLock = 4,     // owned, not in use
};

}  // namespace brimble
