// The platform's local-notification service, desktop edition. Pending reminders are kept in the
// data folder ("reminders.json": id, local time, contents, category, and the badge number), so
// they outlive the game. Where a user session exists (a session bus with the user's service
// manager on it, and a window rather than a headless run) each reminder is also a transient
// systemd user timer that starts the program at its time to show it through the freedesktop
// notification interface; without one reminders are only kept, and the log says so once.
// Main thread only, like the rest of the engine.
#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Clock.h"

namespace brimble {

struct NotificationContent {
  std::string title;
  std::string body;
  int badge = 0;           // the app-icon count to show once it is delivered
  std::string categoryId;  // the game's category: "1".."5"
  bool operator==(const NotificationContent&) const = default;
};

struct PendingNotification {
  std::string id;  // as Schedule returned it
  DateTime time;   // local time it is due
  NotificationContent content;
};

class LocalNotifications {
 public:
  static constexpr const char* kFileName = "reminders.json";

  // The mobile-services runtime the service sits on: here, the session connection.
  static bool RuntimeInitialized();
  static void InitializeRuntime();
  static bool IsInitialized();
  static void Initialize();  // reads the pending list of the data folder
  static void GrantDataPrivacyConsent();
  static bool ConsentGranted();

  // Keeps `content` for `at` (local time) and, with a session, starts its timer. Returns the
  // reminder's id ("1", "2", ...; never reused within one data folder).
  static std::string Schedule(const DateTime& at, const NotificationContent& content);
  static void CancelAll();                    // every pending reminder, with its timer
  static void Cancel(const std::string& id);  // one; an unknown id changes nothing
  // The pending reminders, in the order they were scheduled.
  static std::vector<PendingNotification> Pending();
  static void GetPending(const std::function<void(const std::vector<PendingNotification>&)>& fn);
  static void RemoveAllDelivered();  // closes the delivered ones still on the desktop

  // The app-icon count, kept with the pending list and shown on the session bus as the
  // launcher entry's count (how Linux docks show a badge).
  static int BadgeNumber();
  static void SetBadgeNumber(int n);

  // Reports that the player opened the game from a delivered reminder. A report made before any
  // listener exists (the program was started by the reminder) goes to the first one added.
  using OpenedFn = std::function<void(const std::string& id)>;
  static int AddOpenedListener(OpenedFn fn);
  static void RemoveOpenedListener(int id);
  static void ReportOpened(const std::string& id);
  // A copy started from reminder `id` while another copy runs on the data folder hands the
  // reminder over (false when it cannot be written); the running copy takes it (false when none).
  static bool HandOver(const std::string& id);
  static bool TakeHandedOver(std::string& id);

  // Whether reminders reach the desktop (a session bus with the user's service manager, and not
  // headless). Decided on first use.
  static bool SessionAvailable();
  // The session bus to use instead of the environment's (tests run their own); "" the usual.
  static void SetSessionAddress(std::string address);
  // The program the timers start: this program unless set.
  static void SetProgram(std::filesystem::path program);
  // The systemd unit name of a reminder's timer (".timer"), one per data folder and id.
  static std::string TimerUnit(const std::string& id);

  // The delivering side, run by the timer in a process of its own: shows reminder `id` of the
  // data folder's list, moves it to the delivered ones and waits for the player's answer; its
  // action starts the game, told it came from the reminder. Returns the exit code.
  static int Deliver(const std::string& id);

  // Forgets everything held in memory (listeners, reports, the session) for tests and a new run.
  static void Reset();
};

}  // namespace brimble
