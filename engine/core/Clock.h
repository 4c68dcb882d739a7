// The device's local date and time. Starts at the machine's local time, or at a time set by a
// test or the command line, and then advances with the engine's unscaled time, so that headless
// runs see the same dates whatever the machine's speed.
#pragma once
#include <cstdint>
#include <string>

namespace brimble {

struct DateTime {
  int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  bool operator==(const DateTime&) const = default;
};

class LocalClock {
 public:
  static DateTime Now();                        // current local date and time
  static int64_t NowSeconds();                  // seconds since 1970-01-01 00:00 local
  static int64_t NowTicks();                    // 100 ns ticks since 0001-01-01 00:00 local
  static void SetStart(const DateTime& t);      // "now" is t at the current unscaled time
  static void UseSystemTime();                  // back to the machine's clock
  static int64_t ToSeconds(const DateTime& t);  // seconds since 1970-01-01 (proleptic Gregorian)
  static DateTime FromSeconds(int64_t s);
  static bool Parse(const std::string& text, DateTime& out);  // "YYYY-MM-DDTHH:MM:SS"
  static std::string Format(const DateTime& t);               // "YYYY-MM-DDTHH:MM:SS"
};

}  // namespace brimble
