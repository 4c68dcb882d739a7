// The reminder schedule and the departure and return rules.
#include "game/services/NotificationManager.h"

#include "engine/core/TypeRegistry.h"
#include "engine/files/Log.h"
#include "engine/platform/App.h"

namespace brimble {

namespace {

// Turns leaving the game into a batch of scheduled reminders and coming back into their
// cancellation. Awake hooks focus and quit, and Start clears what an earlier session left. The
// focus and quit handlers call AllNotificationPushRegister, which works out concrete times from
// the local clock and passes them to Schedule. Registering adds to whatever is pending, so each
// batch relies on a cancel having come before it.
constexpr int64_t kHour = 3600, kMinute = 60, kDay = 24 * kHour;

// Goes through a count of seconds so that the end of a day, month or year carries over without
// adjusting the fields by hand.
DateTime Plus(const DateTime& t, int64_t seconds) {
  return LocalClock::FromSeconds(LocalClock::ToSeconds(t) + seconds);
}

// Today's date at the given local time.
DateTime Today(int hour, int minute, int second) {
  DateTime t = LocalClock::Now();
  t.hour = hour;
  t.minute = minute;
  t.second = second;
  return t;
}

// The category comes first here but last in the struct. The badge is read when the content is
// built, not when it is delivered: from a badge of 0 the reminder carries 1.
NotificationContent Content(const char* category, const char* title, const char* body) {
  return {title, body, LocalNotifications::BadgeNumber() + 1, category};
}

void Schedule(const DateTime& at, const NotificationContent& content) {
  LocalNotifications::Schedule(at, content);  // the id is not kept: nothing cancels one by one
}

}  // namespace

NotificationContent NotificationManager::NotificationContentSign() {
  return Content("1", "发现免费钥匙！", "免费钥匙限时领取，赶紧进来领取吧~");
}
NotificationContent NotificationManager::NotificationContentIdle() {
  return Content("2", "请问这一关怎么过呢？", "小case，立即进入解答！");
}
NotificationContent NotificationManager::NotificationContentPlay() {
  return Content("3", "有人@你", "不看提示，你能连续通过多少关呢？马上点击进入挑战！");
}
NotificationContent NotificationManager::NotificationContentOfflineOneDay() {
  return Content("4", "更新提醒", "更多关卡即将上线！不要忘了每天进入攒免费钥匙哦~");
}
NotificationContent NotificationManager::NotificationContentOfflineFiveDay() {
  return Content("5", "全新关卡已上线！", "检查更新，马上进入开始答题！这次你要多久时间通关呢？");
}

void NotificationManager::Awake() {
  if (!instance_) instance_ = Ref<NotificationManager>(this);
  LocalNotifications::InitializeRuntime();
  Ref<NotificationManager> self(this);
  // The callbacks hold a Ref instead of a bare this, so one that arrives after the component is
  // destroyed does nothing.
  focusListener_ = App::AddFocusListener(
      [self](bool focused) {
        if (NotificationManager* m = self.get()) m->OnApplicationFocus(focused);
      },
      this);
  quitListener_ = App::AddQuitListener(
      [self] {
        if (NotificationManager* m = self.get()) m->OnApplicationQuit();
      },
      this);
}

void NotificationManager::OnEnable() {
  Ref<NotificationManager> self(this);
  // Opening one reminder also clears the others already delivered.
  openedListener_ = LocalNotifications::AddOpenedListener([self](const std::string&) {
    if (NotificationManager* m = self.get()) m->RemoveAllDeliveredNotifications();
  });
}

void NotificationManager::OnDisable() {
  LocalNotifications::RemoveOpenedListener(openedListener_);
  openedListener_ = 0;
}

void NotificationManager::Start() {
  Init();
  LocalNotifications::GrantDataPrivacyConsent();
  // The player is back, so reminders from the last departure are no longer wanted. The badge
  // returns to 0 so that the next batch counts from there.
  CancelAllPendingLocalNotifications();
  LocalNotifications::SetBadgeNumber(0);
}

void NotificationManager::OnDestroy() {
  // These two were added in Awake, so they keep working while the component is disabled; the
  // opened listener instead follows OnEnable and OnDisable.
  App::RemoveFocusListener(focusListener_);
  App::RemoveQuitListener(quitListener_);
}

void NotificationManager::Init() {
  if (!LocalNotifications::IsInitialized()) LocalNotifications::Initialize();
  Log::Line(std::string("Is Init: ") + (LocalNotifications::IsInitialized() ? "True" : "False"));
}

// Leaving at 10:00 gives nine reminders: 8:30 tomorrow and the day after, 12:30 today and the next
// two days, 21:00 today and tomorrow, and 20:00 in two and in six days.
void NotificationManager::AllNotificationPushRegister() {
  SetNotificationPush(Today(8, 30, 0), NotificationContentSign(), true);
  SetNotificationPush(Today(12, 30, 0), NotificationContentIdle(), true);
  SetNotificationPush(Today(21, 0, 0), NotificationContentPlay(), false);
  SetOfflineNotificationPush(Today(20, 0, 0), NotificationContentOfflineOneDay(), 2);
  SetOfflineNotificationPush(Today(20, 0, 0), NotificationContentOfflineFiveDay(), 6);
}

void NotificationManager::SetNotificationPush(const DateTime& pushTime,
                                              const NotificationContent& content,
                                              bool thirdDayPush) {
  const DateTime now = LocalClock::Now();
  int64_t d = LocalClock::ToSeconds(pushTime) - LocalClock::ToSeconds(now);
  // Whole hours and minutes of the difference, truncated toward zero as a time span reads them.
  const int64_t hours = d / kHour, minutes = (d % kHour) / kMinute;
  // Because of the truncation, 30 seconds past the time gives 0 hours and 0 minutes and takes the
  // second branch, while 30 minutes past gives minutes of -30 and takes the third.
  if (hours > 0) {
    // at least an hour ahead: as asked
  } else if (hours == 0 && minutes >= 0) {
    // Leaving at 12:00 with a 12:30 reminder raises 1800 to 3600, so it comes at 13:00. The
    // following days are counted from that moved time and come at 13:00 as well.
    d = kHour;  // too soon to call back (or only just passed): an hour from now
  } else {
    d += kDay;  // passed today: from tomorrow, and only two days
    // The series then starts a day later, so dropping its third reminder still ends it two days
    // from today.
    thirdDayPush = false;
  }
  const DateTime t1 = Plus(now, d), t2 = Plus(t1, kDay);
  Schedule(t1, content);
  Schedule(t2, content);
  if (thirdDayPush) Schedule(Plus(t2, kDay), content);
}

void NotificationManager::SetOfflineNotificationPush(const DateTime& pushTime,
                                                     const NotificationContent& content,
                                                     int offlineDays) {
  // No check against the current time is made here: the callers' 2 and 6 days after today's 20:00
  // lie ahead at whatever hour the player leaves.
  Schedule(Plus(pushTime, offlineDays * kDay), content);
}

void NotificationManager::CancelAllPendingLocalNotifications() {
  LocalNotifications::CancelAll();
}

void NotificationManager::CancelPendingLocalNotification(const std::string& id) {
  LocalNotifications::Cancel(id);
}

void NotificationManager::RemoveAllDeliveredNotifications() {
  LocalNotifications::RemoveAllDelivered();
}

void NotificationManager::GetPendingLocalNotifications() {
  // The list arrives through a callback that captures nothing, so it does not depend on this
  // component still existing.
  LocalNotifications::GetPending([](const std::vector<PendingNotification>& list) {
    for (const auto& p : list) {
      Log::Line("Notification request ID: " + p.id);
      Log::Line("Notification title: " + p.content.title);
      Log::Line("Notification body: " + p.content.body);
    }
  });
}

void NotificationManager::OnApplicationFocus(bool focus) {
  // Losing focus registers without cancelling, because Start or the last return has already
  // emptied the schedule.
  if (focus)
    CancelAllPendingLocalNotifications();
  else
    AllNotificationPushRegister();
}

void NotificationManager::OnApplicationQuit() {
  // A quit can follow a focus loss that has already registered the batch; without this cancel each
  // reminder would be scheduled twice.
  CancelAllPendingLocalNotifications();
  AllNotificationPushRegister();
}

namespace {
const TypeRegistration<NotificationManager> reg("NotificationManager", [](auto& t) {
  t.Method("GetPendingLocalNotifications", &NotificationManager::GetPendingLocalNotifications)
      .Method("CancelAllPendingLocalNotifications",
              &NotificationManager::CancelAllPendingLocalNotifications)
      .Method("RemoveAllDeliveredNotifications",
              &NotificationManager::RemoveAllDeliveredNotifications);
});
}  // namespace

}  // namespace brimble
