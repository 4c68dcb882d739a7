/*
 * Supplies the local date and time, either from the system or from a chosen start that advances
 * with Time::unscaledTime. Both modes reduce to one count of seconds since 1970-01-01 on the local
 * calendar, with no time zone attached, and dates are converted to and from it by day arithmetic.
 * SetStart and UseSystemTime switch the mode that NowSeconds and NowTicks read.
 */
#include "engine/core/Clock.h"

#include <cstdio>
#include <ctime>

#include "engine/core/Time.h"

namespace brimble {
namespace {
bool g_fixed = false;
int64_t g_startSeconds = 0;
double g_startUnscaled = 0;

// Days from 1970-01-01 to y-m-d (Howard Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Years run from March here, so January and February count with the year before and a leap day
  // falls at the year's end.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}
void CivilFromDays(int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yy + (m <= 2));
}
int64_t SystemLocalSeconds() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  return LocalClock::ToSeconds(
      {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec});
}
}  // namespace

int64_t LocalClock::ToSeconds(const DateTime& t) {
  return DaysFromCivil(t.year, static_cast<unsigned>(t.month), static_cast<unsigned>(t.day)) *
             86400 +
         int64_t{t.hour} * 3600 + int64_t{t.minute} * 60 + t.second;
}

DateTime LocalClock::FromSeconds(int64_t s) {
  // Division rounds down, not toward zero, so times before 1970 keep a positive remainder: -1
  // gives day -1 and 86399 seconds, which is 23:59:59 on 1969-12-31.
  int64_t days = s >= 0 ? s / 86400 : (s - 86399) / 86400;
  int64_t rem = s - days * 86400;
  DateTime t;
  CivilFromDays(days, t.year, t.month, t.day);
  t.hour = static_cast<int>(rem / 3600);
  t.minute = static_cast<int>(rem % 3600 / 60);
  t.second = static_cast<int>(rem % 60);
  return t;
}

int64_t LocalClock::NowSeconds() {
  if (!g_fixed) return SystemLocalSeconds();
  // The cast drops the part second: 2.7 seconds after SetStart adds 2.
  return g_startSeconds + static_cast<int64_t>(Time::unscaledTime - g_startUnscaled);
}

DateTime LocalClock::Now() {
  return FromSeconds(NowSeconds());
}

int64_t LocalClock::NowTicks() {
  // 0001-01-01 to 1970-01-01 is 719162 days.
  constexpr int64_t kEpochTicks = 719162LL * 86400LL * 10000000LL;
  double frac = 0;
  if (g_fixed) {
    double elapsed = Time::unscaledTime - g_startUnscaled;
    // The part second that NowSeconds drops is added back as ticks, so 2.7 elapsed seconds
    // contribute 2 seconds and about 7,000,000 ticks. System time stays at whole seconds.
    frac = elapsed - static_cast<double>(static_cast<int64_t>(elapsed));
  }
  return kEpochTicks + NowSeconds() * 10000000LL + static_cast<int64_t>(frac * 1e7);
}

void LocalClock::SetStart(const DateTime& t) {
  g_fixed = true;
  g_startSeconds = ToSeconds(t);
  g_startUnscaled = Time::unscaledTime;
}

void LocalClock::UseSystemTime() {
  g_fixed = false;
}

bool LocalClock::Parse(const std::string& text, DateTime& out) {
  DateTime t;
  char tail = 0;
  // The final %c catches trailing text: a seventh conversion makes the count differ from 6, as
  // does a field that is cut short.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &t.year, &t.month, &t.day, &t.hour,
                  &t.minute, &t.second, &tail) != 6)
    return false;
  if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31 || t.hour > 23 || t.minute > 59 ||
      t.second > 59 || t.hour < 0 || t.minute < 0 || t.second < 0)
    return false;
  // The day arithmetic carries an overlong day into the next month, so 2023-02-31 comes back as
  // 2023-03-03 and is refused. The caller's value is written only after this test.
  if (FromSeconds(ToSeconds(t)) != t) return false;  // 31 February and the like
  out = t;
  return true;
}

std::string LocalClock::Format(const DateTime& t) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                t.minute, t.second);
  return buf;
}

}  // namespace brimble
