// The sign-in reward table.
#include "game/economy/DailyClass.h"

#include <array>
#include <cstddef>

namespace brimble {

int DailyClass::Reward() const {
  static constexpr std::array<int, 7> kReward{1, 2, 2, 3, 3, 3, 3};
  return index >= 0 && index < 7 ? kReward[static_cast<size_t>(index)] : 0;
}

}  // namespace brimble
