// The analytics events.
#include "game/services/EventLog.h"

#include "engine/core/FieldTraits.h"
#include "game/framework/GameController.h"

namespace brimble {

// Turns level and tip events into named SDK calls with text parameters. The level events go
// through OrvantaLogEvent, while UnlockTipEvent calls the SDK itself. Completion and skip read
// GameController::leveltimer at the moment of the call, so they must be sent before that timer is
// reset for another level.
std::string EventLog::TimerText(float seconds) {
  return FormatFloat(seconds);
}

void EventLog::OrvantaLogEvent(const std::string& eventname, const StringDictionary& data) {
  // The SDK receives a pointer to the caller's dictionary. For the level events that is a
  // temporary, which lives only until this call has returned.
  OrvantaSdk::getInstance().logCustomEvent(eventname, &data);
}

void EventLog::LevelEnterLogEvent(const std::string& level) {
  OrvantaLogEvent("enter_level", {{"level_number", level}});
}

void EventLog::LevelCompleteLogEvent(const std::string& level) {
  OrvantaLogEvent("level_completed", {{"level_number", level},
                                      {"completed_time", TimerText(GameController::leveltimer)}});
}

void EventLog::LeveUnlockLogEvent(const std::string& oldLevel, const std::string& newLevel) {
  OrvantaLogEvent("unlock_next_level", {{"oldLevel", oldLevel}, {"newLevel", newLevel}});
}

void EventLog::LevelSkipLogEvent(const std::string& level) {
  OrvantaLogEvent("skip_level", {{"level_number", level},
                                 {"skipped_time", TimerText(GameController::leveltimer)}});
}

void EventLog::UnlockTipEvent(const std::string& levelNumber, const std::string& tipNumber) {
  const StringDictionary data{{"level_number", levelNumber}, {"tip_number", tipNumber}};
  OrvantaSdk::getInstance().logCustomEvent("tip_check", &data);
}

}  // namespace brimble
