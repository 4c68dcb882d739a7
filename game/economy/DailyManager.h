// DailyManager: the seven-day sign-in. On the first frame it works out the calendar from the
// settings store ("LastSignDay", "Day0".."Day6") and opens the calendar when today's keys can
// still be collected. Dates are the engine's local clock, as "yyyy-MM-dd", compared as text.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "game/economy/DailyClass.h"

namespace brimble {

class DailyRewardPanel;

class DailyManager : public Extends<DailyManager, Component> {
 public:
  std::string today;                   // today's date, taken on creation
  std::string yesterday;               // the day before today, taken on creation
  int todayindex = 0;                  // the cycle day today's sign-in concerns
  std::vector<DailyClass> dailyClass;  // the seven days, rebuilt by UpdateDailyState
  Ref<DailyRewardPanel> dailyPanel;    // the calendar

  void Awake() override;  // today, yesterday
  void Start() override;  // CheckSign()

  std::string lastSignDay() const;  // "LastSignDay", empty before the first sign-in
  void CheckSign();                 // opens the calendar when something is collectable
  // Rebuilds the calendar, restarting the cycle after a missed day (or a date in the future);
  // true when nothing is collectable today.
  bool UpdateDailyState();
  // Signs today's day: its reward times `mul` flies in from `pos` (world units); the calendar
  // hides when the keys have arrived.
  void SignIn(int mul, Vec3 pos);
  bool canSignIn() const;  // today differs from the last sign-in
  static void Init7Day();  // clears the seven marks
  int GetThisDayIndex();
  std::string GetYesterday() const;  // the day before `today`

  // "yyyy-MM-dd" of a local date; and the day before such a date (months, years, leap years).
  static std::string DateText(int year, int month, int day);
  static std::string DayBefore(const std::string& date);
  static std::string Today();  // the local clock's date now
};

}  // namespace brimble
