// DailyClass: one day of the sign-in calendar and its key reward.
#pragma once
#include "game/economy/DailyRewradState.h"

namespace brimble {

class DailyClass {
 public:
  int index = 0;  // 0..6: day 1 is index 0
  DailyRewradState state = DailyRewradState::Lock;

  // Keys for the day: 1, 2, 2, 3, 3, 3, 3. An index outside the week gives 0.
  int Reward() const;
};

}  // namespace brimble
