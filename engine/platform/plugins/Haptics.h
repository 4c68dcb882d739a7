// The platform's haptics service, desktop edition: each haptic kind is a short rumble on a
// connected game controller (opened lazily, on the first request); with none connected a request
// does nothing. Kinds are the values 0..6 of the game's HapticTypes.
#pragma once
#include <cstdint>
#include <vector>

namespace brimble {

class Haptics {
 public:
  struct Rumble {
    uint16_t low;     // low-frequency motor strength, 0..65535
    uint16_t high;    // high-frequency motor strength, 0..65535
    uint32_t millis;  // duration
  };
  static constexpr int kKindCount = 7;

  // Plays one haptic kind at once, with no callback. An unknown kind is logged and ignored.
  static void Play(int kind);
  static Rumble RumbleOf(int kind);  // the rumble a known kind plays; {0,0,0} for unknown kinds

  // Every kind requested since start or ClearHistory, whether or not a controller was there to
  // play it; for tests and the automation's report.
  static const std::vector<int>& History();
  static void ClearHistory();
  static bool ControllerOpen();  // whether a controller is open for rumbles right now
};

}  // namespace brimble
