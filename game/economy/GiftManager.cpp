// The free-gift countdown: the stored phases, the per-second loop and the label.
#include "game/economy/GiftManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Clock.h"
#include "engine/core/TypeRegistry.h"
#include "engine/files/Log.h"
#include "engine/files/SettingsStore.h"
#include "engine/ui/Text.h"
#include "game/framework/StoredNumber.h"

namespace brimble {

namespace {
const TypeRegistration<GiftManager> reg("GiftManager", [](auto& t) {
  t.Field("glide", &GiftManager::glide)
      .Field("glideClip", &GiftManager::glideClip)
      .Field("restClip", &GiftManager::restClip)
      .Field("timerTxts", &GiftManager::timerTxts)
      .Method("OnGiftBtnClick", &GiftManager::OnGiftBtnClick);
});

constexpr double kTicksPerSecond = 1e7;
}  // namespace

void GiftManager::SubscribeCountDownComplete(const void* owner, std::function<void()> action) {
  OnCountDownCompleteEvent.push_back({owner, std::move(action)});
}

void GiftManager::UnsubscribeCountDownComplete(const void* owner) {
  std::erase_if(OnCountDownCompleteEvent, [owner](const Listener& l) { return l.owner == owner; });
}

void GiftManager::Init() {
  GoController::Init();
  SettingsStore& store = SettingsStore::Get();
  if (!store.HasKey(kLastCountDownTicks))
    store.SetString(kLastCountDownTicks, std::to_string(LocalClock::NowTicks()));
  isGiftReady = StoredInt("GiftManager", kGiftReadyNum, 1, 0, 1) == 1;
  showHour = StoredInt("GiftManager", kShowHour, 0, 0, 1) == 1;
  currentTargetSeconds = GetCurrentCoundDownTarget();
  StartLoop();
}

int GiftManager::GetCurrentCoundDownTarget() {
  // Gifts taken. A negative count (tampered) has its own row in the table: the longest wait, not
  // the first.
  const int n = StoredInt("GiftManager", kCountDownTargetNum, 0, INT_MIN, INT_MAX);
  if (n == 0 || n == 1) return 1800;
  if (n == 2) {
    SettingsStore::Get().SetInt(kShowHour, 1);
    showHour = true;
    return 7200;
  }
  if (n == 3) return 14400;
  return 28800;
}

int64_t GiftManager::CountDownStart(int64_t now) {
  SettingsStore& store = SettingsStore::Get();
  const std::string text = store.GetString(kLastCountDownTicks, "");
  int64_t start = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), start);
  const char* why = nullptr;
  if (ec != std::errc{} || end != text.data() + text.size() || text.empty())
    why = "cannot be read";
  else if (start > now)
    why = "lies in the future (the clock was set back)";
  if (!why) return start;
  Log::Warn("GiftManager", std::string("the countdown's start \"") + text + "\" " + why +
                               "; it starts again from now");
  store.SetString(kLastCountDownTicks, std::to_string(now));
  return now;
}

void GiftManager::StartLoop() {
  // One loop at a time: a gift taken while the first loop still waits out its second restarts
  // it, so the new countdown shows at once and its end is announced once.
  StopAllRoutines();
  StartRoutine(UpDateGift());
}

Routine GiftManager::UpDateGift() {
  for (;;) {
    const int64_t now = LocalClock::NowTicks();
    const double elapsed = static_cast<double>(now - CountDownStart(now)) / kTicksPerSecond;
    const double remaining = currentTargetSeconds - elapsed;
    if (remaining <= 0) {
      auto listeners = OnCountDownCompleteEvent;  // a listener may unsubscribe
      for (auto& l : listeners)
        if (l.action) l.action();
      isGiftReady = true;
      SettingsStore::Get().SetInt(kGiftReadyNum, 1);
      UpdateTimer(0);
      break;
    }
    UpdateTimer(remaining);
    co_await WaitSecondsUnscaled{1};
  }
}

void GiftManager::UpdateTimer(double timeValue) {
  Text* label = timerTxts.empty() ? nullptr : timerTxts.front().get();
  if (isGiftReady) {
    if (!glideStarted) {
      glideStarted = true;
      if (Animator* a = glide.get()) {
        a->speed = 1;
        a->Play(glideClip);
      }
    }
    if (label) label->SetText("READY!");
    return;
  }
  long long ms = std::llround(timeValue * 1000.0);
  if (ms < 0) ms = 0;
  const long long secs = ms / 1000;
  const long long h = secs / 3600, m = secs / 60 % 60, s = secs % 60;
  // Hours also show when a damaged count gives a long countdown before "ShowHour" was ever set.
  const std::string text = showHour || h > 0 ? fmt::format("{0:02}:{1:02}:{2:02}", h, m, s)
                                             : fmt::format("{0:02}:{1:02}", m, s);
  if (label) label->SetText(text);
}

void GiftManager::OnGiftBtnClick() {
  SettingsStore& store = SettingsStore::Get();
  isGiftReady = StoredInt("GiftManager", kGiftReadyNum, 1, 0, 1) == 1;
  if (!isGiftReady) return;
  isGiftReady = false;
  // The keys and the gift's mark reach the store as one: a stop at any moment leaves the gift
  // taken with its keys, or neither. The count only picks the next wait (the last one from the
  // fourth gift on): it stops growing; a negative one counts up from where it is, the longest
  // wait until it reaches none.
  const int n =
      std::min(StoredInt("GiftManager", kCountDownTargetNum, 0, INT_MIN, INT_MAX), 100) + 1;
  {
    SettingsStore::Together together(store);
    if (auto action = OnGiftBtnClickEvent) action();
    store.SetInt(kGiftReadyNum, 0);
    store.SetString(kLastCountDownTicks, std::to_string(LocalClock::NowTicks()));
    store.SetInt(kCountDownTargetNum, n);
    currentTargetSeconds = GetCurrentCoundDownTarget();
  }
  Log::Line("count down number: " + std::to_string(n));
  StartLoop();
  if (Animator* a = glide.get()) {
    if (!a->Play(restClip)) a->speed = 0;  // without a rest pose, freeze where it is
  }
  glideStarted = false;
}

}  // namespace brimble
