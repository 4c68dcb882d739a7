// DailyRewradState: where one day of the seven-day sign-in stands.
#pragma once

namespace brimble {

enum class DailyRewradState {
  Lock = 0,   // not signed, not collectable
  Got = 1,    // signed in this cycle
  ToGet = 2,  // collectable today
};

}  // namespace brimble
