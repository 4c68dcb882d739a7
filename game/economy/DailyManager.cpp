// The sign-in calendar's rules: the cycle, missed days, the day index and the dates.
#include "game/economy/DailyManager.h"

#include <cstdio>

#include "engine/core/Clock.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/files/Log.h"
#include "engine/files/SettingsStore.h"
#include "game/economy/CoinManager.h"
#include "game/economy/CoinPool.h"
#include "game/economy/DailyRewardPanel.h"
#include "game/framework/UIManager.h"

namespace brimble {

namespace {
const TypeRegistration<DailyManager> reg("DailyManager", [](auto& t) {
  t.Field("dailyPanel", &DailyManager::dailyPanel);
});

constexpr const char* kLastSignDay = "LastSignDay";

std::string DayKey(int i) {
  return "Day" + std::to_string(i);
}

bool IsLeap(int y) {
  return y % 400 == 0 || (y % 4 == 0 && y % 100 != 0);
}
}  // namespace

std::string DailyManager::DateText(int year, int month, int day) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d-%02d-%02d", year, month, day);
  return buf;
}

std::string DailyManager::DayBefore(const std::string& date) {
  int y = 0, m = 0, d = 0;
  char tail = 0;
  if (std::sscanf(date.c_str(), "%d-%d-%d%c", &y, &m, &d, &tail) != 3 || m < 1 || m > 12 || d < 1) {
    // Dates come from the clock service, so this is a programmer error; a text that matches no
    // stored day still makes the cycle restart rather than continue on a guess.
    Log::Error("DailyManager", "\"" + date + "\" is not a yyyy-MM-dd date");
    return "0000-00-00";
  }
  if (d > 1) return DateText(y, m, d - 1);
  if (m == 1) return DateText(y - 1, 12, 31);
  const int prev = m - 1;
  int len = 31;
  if (prev == 4 || prev == 6 || prev == 9 || prev == 11)
    len = 30;
  else if (prev == 2)
    len = IsLeap(y) ? 29 : 28;
  return DateText(y, prev, len);
}

std::string DailyManager::Today() {
  const DateTime now = LocalClock::Now();
  return DateText(now.year, now.month, now.day);
}

void DailyManager::Awake() {
  today = Today();
  yesterday = GetYesterday();
  dailyClass.assign(7, DailyClass{});
}

void DailyManager::Start() {
  CheckSign();
}

std::string DailyManager::lastSignDay() const {
  return SettingsStore::Get().GetString(kLastSignDay, "");
}

std::string DailyManager::GetYesterday() const {
  return DayBefore(today);
}

void DailyManager::CheckSign() {
  if (UpdateDailyState()) return;
  if (DailyRewardPanel* p = dailyPanel.get())
    p->Show(this);
  else
    Log::Error("DailyManager", "no dailyPanel set on \"" + Object()->Name() + "\"");
}

bool DailyManager::canSignIn() const {
  return today != lastSignDay();
}

void DailyManager::Init7Day() {
  SettingsStore::Together together;
  for (int i = 0; i < 7; ++i) SettingsStore::Get().SetInt(DayKey(i), 0);
}

bool DailyManager::UpdateDailyState() {
  if (canSignIn() && yesterday != lastSignDay()) Init7Day();
  todayindex = GetThisDayIndex();
  dailyClass.assign(7, DailyClass{});
  bool collectable = false;
  for (int i = 0; i < 7; ++i) {
    DailyClass& d = dailyClass[static_cast<size_t>(i)];
    d.index = i;
    if (SettingsStore::Get().GetInt(DayKey(i), 0) == 1)
      d.state = DailyRewradState::Got;
    else if (i == todayindex && canSignIn())
      d.state = DailyRewradState::ToGet;  // never offered when the tick could not give it
    else
      d.state = DailyRewradState::Lock;
    collectable = collectable || d.state == DailyRewradState::ToGet;
  }
  return !collectable;
}

int DailyManager::GetThisDayIndex() {
  for (int i = 0; i < 7; ++i) {
    if (SettingsStore::Get().GetInt(DayKey(i), 0) != 0) continue;
    if (today == lastSignDay()) return i == 0 ? 0 : i - 1;
    return i;
  }
  if (today != lastSignDay()) Init7Day();  // a whole week signed: a new cycle starts
  return 0;
}

void DailyManager::SignIn(int mul, Vec3 pos) {
  const int d = todayindex;
  const int reward = DailyClass{d, DailyRewradState::Got}.Reward() * mul;
  auto hide = [] { UIManager::HidePanel<DailyRewardPanel>(); };
  // The keys (credited as their fly-in starts) and the day's mark reach the store as one: a stop
  // at any moment leaves the day signed with its keys, or neither, never one without the other.
  CoinPool* pool = UIManager::GetPanel<CoinPool>();
  {
    SettingsStore::Together together;
    if (pool)
      pool->Show(pos, reward, hide);
    else
      CoinManager::AddCoin(reward);  // the keys are the player's whatever the scene lacks
    SettingsStore::Get().SetInt(DayKey(d), 1);
    // The day this run opened on is the day signed, even when the tap comes after midnight: the
    // calendar's rules all run on the creation-time `today`, and the clock's new date would read
    // as neither today nor yesterday, restarting the cycle and shutting the new day out.
    SettingsStore::Get().SetString(kLastSignDay, today);
  }
  UpdateDailyState();
  if (!pool) hide();
}

}  // namespace brimble
