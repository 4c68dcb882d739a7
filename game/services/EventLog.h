// EventLog: the game's five analytics events, each one SDK call made the moment the game state
// changes. Parameters are text, added in a fixed order.
#pragma once
#include <string>

#include "game/services/OrvantaSdk.h"

namespace brimble {

class EventLog {
 public:
  static void LevelEnterLogEvent(const std::string& level);     // "enter_level"
  static void LevelCompleteLogEvent(const std::string& level);  // "level_completed" + timer
  static void LeveUnlockLogEvent(const std::string& oldLevel, const std::string& newLevel);
  static void LevelSkipLogEvent(const std::string& level);  // "skip_level" + timer
  static void UnlockTipEvent(const std::string& levelNumber, const std::string& tipNumber);
  // Passes the event to the SDK's logCustomEvent.
  static void OrvantaLogEvent(const std::string& eventname, const StringDictionary& data);
  // The level timer as the events carry it.
  static std::string TimerText(float seconds);
};

}  // namespace brimble
