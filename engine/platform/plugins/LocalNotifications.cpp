// Local notifications on a Linux desktop: the pending list in the data folder, systemd user
// timers for delivery, libnotify for showing, the launcher entry for the badge.
//
// The list is read and written whole on every change: it is a few lines, and the delivering
// process (started by a timer while the game may be running in the background) changes it too.
#include "engine/platform/plugins/LocalNotifications.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/files/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/plugins/DesktopLibraries.h"
#include "engine/platform/plugins/SessionBus.h"

namespace brimble {
namespace {

using json = nlohmann::ordered_json;

// Pairs a reminder with the number the notification server gave it, which is what
// RemoveAllDelivered needs to close it on the desktop later, even from another process.
struct Delivered {
  std::string id;
  uint32_t notification = 0;  // the notification server's id
};

// The whole of the list file in memory. The defaults are what a first run starts with. nextId is
// stored too, so an id is not handed out again after its reminder was cancelled or delivered.
struct ListFile {
  long long nextId = 1;
  int badge = 0;
  std::vector<PendingNotification> pending;
  std::vector<Delivered> delivered;
};

// State of this process only; none of it is written to disk. The reminders themselves live in the
// list file, so a restart loses listeners and consent but no reminder.
struct ServiceState {
  bool runtime = false;
  bool initialized = false;
  bool consent = false;
  bool sessionDecided = false;
  bool session = false;
  std::string address;
  std::filesystem::path program;
  int nextListener = 1;
  std::vector<std::pair<int, LocalNotifications::OpenedFn>> listeners;
  // Reminders opened while no listener was registered, kept in order until AddOpenedListener
  // replays them.
  std::vector<std::string> unheardReports;
};

ServiceState& S() {
  static ServiceState s;
  return s;
}

std::filesystem::path ListPath() {
  return Device::DataFolder() / LocalNotifications::kFileName;
}

// The keys must match the ones FromJson reads. A renamed key would make existing lists lose that
// value, or be rejected as damaged in the case of id and time.
json ToJson(const PendingNotification& p) {
  return {{"id", p.id},
          {"time", LocalClock::Format(p.time)},
          {"category", p.content.categoryId},
          {"title", p.content.title},
          {"body", p.content.body},
          {"badge", p.content.badge}};
}

// Only id and time are required; the other fields fall back to empty or 0. A value of the wrong
// type throws instead of returning false, and Load treats both the same way.
bool FromJson(const json& j, PendingNotification& p) {
  if (!j.is_object() || !j.contains("id") || !j.contains("time")) return false;
  p.id = j.at("id").get<std::string>();
  if (!LocalClock::Parse(j.at("time").get<std::string>(), p.time)) return false;
  p.content.categoryId = j.value("category", "");
  p.content.title = j.value("title", "");
  p.content.body = j.value("body", "");
  p.content.badge = j.value("badge", 0);
  return true;
}

// A damaged list is set aside (".broken") and the service starts from an empty one: reminders
// are a courtesy, and the next departure schedules a fresh set anyway.
ListFile Load() {
  ListFile f;
  const auto path = ListPath();
  std::ifstream in(path);
  // No file is the normal state before the first reminder, so it gives an empty list without a log
  // line.
  if (!in) return f;
  std::stringstream text;
  text << in.rdbuf();
  try {
    const json j = json::parse(text.str());
    f.nextId = j.value("nextId", 1LL);
    f.badge = j.value("badge", 0);
    for (const auto& e : j.value("pending", json::array())) {
      PendingNotification p;
      // One unreadable entry rejects the whole file instead of being skipped, so the next Save
      // cannot quietly write the list back without it.
      if (!FromJson(e, p)) throw std::runtime_error("a pending entry without id or time");
      f.pending.push_back(std::move(p));
    }
    for (const auto& e : j.value("delivered", json::array()))
      f.delivered.push_back({e.at("id").get<std::string>(), e.at("notification").get<uint32_t>()});
  } catch (const std::exception& e) {
    Log::Error("notifications", path.string() + ": " + e.what() + "; starting an empty list");
    std::error_code ec;
    // Moving the file away keeps its contents from being overwritten by the next Save. A failed
    // rename is ignored, and the caller gets an empty list either way.
    std::filesystem::rename(path, path.string() + ".broken", ec);
    return ListFile{};
  }
  return f;
}

// Writes all of `text` to a new file at `tmp` and syncs it; false (and no file left) otherwise.
bool WriteWhole(const std::string& tmp, const std::string& text, std::string& why) {
  // O_TRUNC reuses a temporary file left by an interrupted run. O_CLOEXEC keeps the descriptor
  // from leaking into a program started by exec.
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    why = std::strerror(errno);
    return false;
  }
  size_t done = 0;
  // write may take only part of the data, so the loop continues from what has been accepted. An
  // interrupted call is repeated, while any other error or a zero result ends the loop and leaves
  // done short of the size.
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  bool ok = done == text.size();
  if (!ok) why = std::strerror(errno ? errno : ENOSPC);
  if (ok && ::fsync(fd) != 0) {
    ok = false;
    why = std::strerror(errno);
  }
  // close can report a write error too, so it counts as a failure. It runs on every path, but its
  // error replaces no earlier reason.
  if (::close(fd) != 0 && ok) {
    ok = false;
    why = std::strerror(errno);
  }
  if (!ok) ::unlink(tmp.c_str());
  return ok;
}

// Replaces the whole file with f, so callers Load just before they change something. A list held
// for long would overwrite what the delivering process wrote in between.
bool Save(const ListFile& f) {
  json pending = json::array(), delivered = json::array();
  for (const auto& p : f.pending) pending.push_back(ToJson(p));
  for (const auto& d : f.delivered)
    delivered.push_back({{"id", d.id}, {"notification", d.notification}});
  const json j = {
      {"nextId", f.nextId}, {"badge", f.badge}, {"pending", pending}, {"delivered", delivered}};
  const auto path = ListPath();
  std::error_code ec;
  // The error is not checked here, because a folder that could not be made lets the write below
  // fail, and that is logged.
  std::filesystem::create_directories(path.parent_path(), ec);
  // Written beside, synced and only then renamed over, so a crash mid-write or a full disk never
  // leaves half a list (or none): the old one stays until the new one is whole on the disk.
  const auto tmp = path.string() + ".tmp";
  std::string why;
  if (!WriteWhole(tmp, j.dump(2, ' ', false) + "\n", why)) {
    Log::Error("notifications", "cannot write " + tmp + " (" + why + "); " + path.string() +
                                    " is kept as it was");
    return false;
  }
  // The temporary file is in the same folder, so the rename stays on one file system and swaps the
  // list in a single step. A reader sees either the old list or the new one.
  std::filesystem::rename(tmp, path, ec);
  if (ec) {
    Log::Error("notifications", "cannot replace " + path.string() + ": " + ec.message());
    std::filesystem::remove(tmp, ec);
    return false;
  }
  return true;
}

// The program that timers start and that Deliver turns into. Without an override it is this
// process's own executable, or an empty path if the link cannot be read.
std::filesystem::path Program() {
  auto& s = S();
  if (!s.program.empty()) return s.program;
  std::error_code ec;
  return std::filesystem::read_symlink("/proc/self/exe", ec);
}

// Decides once whether reminders reach the desktop, and says why not when they do not.
bool DecideSession() {
  auto& s = S();
  // The first answer holds until Reset, so a missing session costs one attempt and one log line.
  // The bus address must therefore be set before the first call that ends up here.
  if (s.sessionDecided) return s.session;
  s.sessionDecided = true;
  std::string why;
  if (Device::Headless()) {
    why = "headless run";
  } else if (session::Connect(session::BusAddress(s.address), why)) {
    // A bus alone is not enough, since the timers are run by the user's systemd. Without it the
    // connection is closed again and the session counts as absent.
    if (session::HasOwner("org.freedesktop.systemd1")) {
      s.session = true;
    } else {
      why = "no user service manager on the session bus";
      session::Disconnect();
    }
  }
  if (!s.session)
    Log::Line("notifications: no user session (" + why + "); reminders are only kept in " +
              ListPath().string());
  return s.session;
}

// A timer that cannot be stopped is only logged, and the caller still drops the reminder. If that
// timer fires later, Deliver finds no such id in the list and shows nothing.
void StopTimerOf(const std::string& id) {
  std::string why;
  if (!session::StopTimer(LocalNotifications::TimerUnit(id), why))
    Log::Warn("notifications", "cannot stop the timer of reminder " + id + ": " + why);
}

}  // namespace

bool LocalNotifications::RuntimeInitialized() {
  return S().runtime;
}
void LocalNotifications::InitializeRuntime() {
  if (S().runtime) return;
  S().runtime = true;
  DecideSession();
}
bool LocalNotifications::IsInitialized() {
  return S().initialized;
}
void LocalNotifications::Initialize() {
  InitializeRuntime();
  S().initialized = true;
}
void LocalNotifications::GrantDataPrivacyConsent() {
  S().consent = true;
}
bool LocalNotifications::ConsentGranted() {
  return S().consent;
}

// Works without a session as well: the reminder is then only kept in the list. With nextId at 7
// the call returns "7" and stores 8.
std::string LocalNotifications::Schedule(const DateTime& at, const NotificationContent& content) {
  ListFile f = Load();
  const std::string id = std::to_string(f.nextId++);
  f.pending.push_back({id, at, content});
  if (DecideSession()) {
    std::string why;
    // The command the timer runs later in a new process. It names the data folder explicitly, so
    // that process reads the same list and builds the same unit names.
    const std::vector<std::string> argv = {Program().string(), "--deliver-reminder", id,
                                           "--data-dir", Device::DataFolder().string()};
    if (!session::StartTimer(TimerUnit(id), at, argv, why))
      Log::Warn("notifications", "reminder " + id + " is kept but has no timer: " + why);
  }
  Save(f);
  return id;
}

void LocalNotifications::CancelAll() {
  ListFile f = Load();
  if (f.pending.empty()) return;
  // The timers are stopped before the list is cleared, because their unit names are made from the
  // ids in it. Delivered notifications and nextId stay as they are.
  if (DecideSession())
    for (const auto& p : f.pending) StopTimerOf(p.id);
  f.pending.clear();
  Save(f);
}

void LocalNotifications::Cancel(const std::string& id) {
  ListFile f = Load();
  const auto n = std::erase_if(f.pending, [&](const auto& p) { return p.id == id; });
  // An id that is unknown, already delivered or already cancelled changes nothing: no file is
  // written and no timer is touched.
  if (n == 0) return;
  if (DecideSession()) StopTimerOf(id);
  Save(f);
}

// Reads the file on each call, so reminders delivered by another process meanwhile are already
// gone from the result.
std::vector<PendingNotification> LocalNotifications::Pending() {
  return Load().pending;
}

void LocalNotifications::GetPending(
    const std::function<void(const std::vector<PendingNotification>&)>& fn) {
  // The callback runs before this call returns, on the caller's thread. An empty function is
  // accepted and ignored.
  if (fn) fn(Pending());
}

void LocalNotifications::RemoveAllDelivered() {
  ListFile f = Load();
  if (f.delivered.empty()) return;
  if (DecideSession())
    for (const auto& d : f.delivered) session::CloseNotification(d.notification);
  f.delivered.clear();
  Save(f);
}

int LocalNotifications::BadgeNumber() {
  return Load().badge;
}

void LocalNotifications::SetBadgeNumber(int n) {
  ListFile f = Load();
  f.badge = n;
  Save(f);
  // The number is saved first and survives without a session; the launcher is told only when there
  // is one.
  if (DecideSession()) session::EmitLauncherCount(Device::AppId(), n);
}

int LocalNotifications::AddOpenedListener(OpenedFn fn) {
  auto& s = S();
  const int id = s.nextListener++;
  s.listeners.emplace_back(id, std::move(fn));
  // The queue is emptied before the replay and the new listener is already registered, so
  // ReportOpened delivers the reports instead of queuing them again. If the listener removes
  // itself during the replay, the remaining reports go back into the queue for the next one.
  const auto unheard = std::move(s.unheardReports);
  s.unheardReports.clear();
  for (const auto& report : unheard) ReportOpened(report);
  return id;
}

void LocalNotifications::RemoveOpenedListener(int id) {
  std::erase_if(S().listeners, [id](const auto& l) { return l.first == id; });
}

void LocalNotifications::ReportOpened(const std::string& id) {
  auto& s = S();
  Log::Line("notifications: opened from reminder " + id);
  if (s.listeners.empty()) {
    s.unheardReports.push_back(id);
    return;
  }
  // Because of the copy, a listener removed by another during this loop still gets this report,
  // and one added during it first hears the next.
  const auto copy = s.listeners;  // a listener may remove itself
  for (const auto& [lid, fn] : copy) fn(id);
}

namespace {
// Written by HandOver and read by TakeHandedOver, possibly in different processes, so both must
// use the same name and data folder.
constexpr const char* kHandOverFile = "reminder-opened";
}

bool LocalNotifications::HandOver(const std::string& id) {
  const auto path = Device::DataFolder() / kHandOverFile;
  std::string why;
  std::error_code ec;
  // Written beside and renamed, so the reading process never finds half an id. There is room for
  // one id: a second hand-over replaces one that has not been taken yet. The data folder must
  // already exist.
  if (!WriteWhole(path.string() + ".tmp", id, why)) return false;
  std::filesystem::rename(path.string() + ".tmp", path, ec);
  return !ec;
}

bool LocalNotifications::TakeHandedOver(std::string& id) {
  const auto path = Device::DataFolder() / kHandOverFile;
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return false;
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  in.close();
  // Removed as soon as it is read, so one opening is reported once. An empty file is removed too
  // but returns false.
  std::filesystem::remove(path, ec);
  id = text.str();
  return !id.empty();
}

bool LocalNotifications::SessionAvailable() {
  return DecideSession();
}

void LocalNotifications::SetSessionAddress(std::string address) {
  S().address = std::move(address);
}

void LocalNotifications::SetProgram(std::filesystem::path program) {
  S().program = std::move(program);
}

std::string LocalNotifications::TimerUnit(const std::string& id) {
  // Unit names allow letters, digits and ":-_.\"; the folder's hash keeps two data folders (a
  // test's, the player's) from stopping each other's timers.
  const size_t h = std::hash<std::string>{}(std::filesystem::absolute(Device::DataFolder()));
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016zx", h);
  std::string safeId;
  for (char c : id)
    if (std::isalnum(static_cast<unsigned char>(c))) safeId += c;
  // Only the first 8 of the 16 hex digits are used, which keeps the name short. Reminder 12 gives
  // "brimble-reminder-", those 8 digits and "-12".
  return "brimble-reminder-" + std::string(hex, 8) + "-" + safeId;
}

//-----------------------------------------------------------------------------
// Delivery (its own process, started by the timer)
//-----------------------------------------------------------------------------
#ifndef __EMSCRIPTEN__
namespace {

// Shared by Deliver and the three callbacks below. It lives on Deliver's stack, which works
// because Deliver stays in its main loop while it waits for them.
struct Answer {
  const GioLibrary* gio = nullptr;
  GMainLoop* loop = nullptr;
  bool opened = false;
};

// Sets opened before ending the loop; that flag is how Deliver tells a click from a dismissal or a
// timeout, which only end the loop.
void OnAction(NotifyNotification*, char*, gpointer data) {
  auto* a = static_cast<Answer*>(data);
  a->opened = true;
  a->gio->g_main_loop_quit(a->loop);
}

void OnClosed(NotifyNotification*, gpointer data) {
  auto* a = static_cast<Answer*>(data);
  a->gio->g_main_loop_quit(a->loop);
}

gboolean OnGiveUp(gpointer data) {
  auto* a = static_cast<Answer*>(data);
  a->gio->g_main_loop_quit(a->loop);
  return G_SOURCE_REMOVE;
}

// Goes through the text once, so the & of an entity it has just written is not escaped again: "a &
// <b>" becomes "a &amp; &lt;b&gt;". Bytes of Chinese characters never equal these ASCII signs and
// pass through unchanged.
std::string EscapeMarkup(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default: out += c;
    }
  }
  return out;
}

constexpr guint kWaitForAnswerSeconds = 6 * 60 * 60;  // then the notification stays, unanswered

}  // namespace

// The result is 0 when the reminder was shown or is no longer wanted, and 1 when it could not be
// shown or the game could not be started afterwards. After a click the process becomes the game
// and does not return.
int LocalNotifications::Deliver(const std::string& id) {
  ListFile f = Load();
  auto it =
      std::find_if(f.pending.begin(), f.pending.end(), [&](const auto& p) { return p.id == id; });
  if (it == f.pending.end()) {
    Log::Line("notifications: reminder " + id + " is no longer pending");
    return 0;
  }
  // Both libraries before the reminder leaves the list: without them it stays pending.
  std::string why;
  const GioLibrary* gio = Gio(why);
  // Notify is tried only when Gio was found, so the reason logged below belongs to the library
  // that failed first.
  const NotifyLibrary* lib = gio ? Notify(why) : nullptr;
  if (!lib) {
    Log::Error("notifications", "cannot show reminder " + id + " (" + why + "); it is kept");
    return 1;
  }
  // The reminder leaves the list only once it is on the desktop: one that cannot be shown (no
  // notification service) stays for its next chance.
  const PendingNotification p = *it;

  if (!lib->notify_init(Device::ProductName().c_str())) {
    Log::Error("notifications", "no notification server on the session bus");
    return 1;
  }
  const std::string icon = Device::AppId();
  // The server reads the body as markup: the reminder's own text is escaped to show as written.
  const std::string body = EscapeMarkup(p.content.body);
  NotifyNotification* n =
      lib->notify_notification_new(p.content.title.c_str(), body.c_str(), icon.c_str());
  lib->notify_notification_set_app_name(n, Device::ProductName().c_str());
  lib->notify_notification_set_hint_string(n, "desktop-entry", Device::AppId().c_str());
  lib->notify_notification_set_category(n, "x-brimble.reminder");
  Answer answer;
  answer.gio = gio;
  answer.loop = gio->g_main_loop_new(nullptr, FALSE);
  const bool chinese = Device::Language() == SystemLanguage::Chinese ||
                       Device::Language() == SystemLanguage::ChineseSimplified ||
                       Device::Language() == SystemLanguage::ChineseTraditional;
  // "default" is the action name desktops use for a click on the notification itself, so no
  // separate button has to be pressed.
  lib->notify_notification_add_action(n, "default", chinese ? "开始游戏" : "Play", OnAction,
                                      &answer, nullptr);
  // Connected before the notification is shown, so that even an immediate dismissal ends the wait.
  gio->g_signal_connect_data(n, "closed", G_CALLBACK(OnClosed), &answer, nullptr, GConnectFlags{});
  GError* err = nullptr;
  if (!lib->notify_notification_show(n, &err)) {
    Log::Error("notifications", std::string("cannot show reminder ") + id + ": " +
                                    (err ? err->message : "unknown error"));
    if (err) gio->g_error_free(err);
    gio->g_object_unref(n);
    gio->g_main_loop_unref(answer.loop);
    lib->notify_uninit();
    return 1;
  }
  gint shownId = 0;
  // The server assigns the id when the notification is shown, so it can be read only now.
  gio->g_object_get(n, "id", &shownId, nullptr);
  f = Load();  // the game may have changed the list meanwhile
  std::erase_if(f.pending, [&](const auto& q) { return q.id == id; });
  f.delivered.push_back({id, static_cast<uint32_t>(shownId)});
  // The badge takes this reminder's value and is not added up: a badge of 3 followed by a reminder
  // with 1 leaves 1.
  f.badge = p.content.badge;
  Save(f);
  if (DecideSession()) session::EmitLauncherCount(Device::AppId(), p.content.badge);
  Log::Line("notifications: delivered reminder " + id);

  gio->g_timeout_add_seconds(kWaitForAnswerSeconds, OnGiveUp, &answer);
  // The process stays alive here because the click is reported to the process that showed the
  // notification. A click, a dismissal or the timeout ends the loop.
  gio->g_main_loop_run(answer.loop);
  gio->g_object_unref(n);
  gio->g_main_loop_unref(answer.loop);
  lib->notify_uninit();
  if (!answer.opened) return 0;

  const std::string program = Program().string(), folder = Device::DataFolder().string();
  // execv needs the closing nullptr. The entries point into program, id and folder, which is why
  // the two local strings are kept in variables.
  const char* argv[] = {program.c_str(), "--from-reminder", id.c_str(),
                        "--data-dir",    folder.c_str(),    nullptr};
  // execv replaces the process without running destructors, so the log is closed by hand first.
  // The lines after execv run only if it failed.
  Log::CloseFile();
  execv(program.c_str(), const_cast<char* const*>(argv));
  Log::Error("notifications", "cannot start " + program);
  return 1;
}

#else
int LocalNotifications::Deliver(const std::string& id) {
  Log::Line("notifications: a browser page does not deliver reminders (" + id + ")");
  return 1;
}
#endif

// The bus is disconnected first, then the session decision, the address, the program override, the
// listeners and the queued reports return to their defaults. The list file and timers already set
// are left alone.
void LocalNotifications::Reset() {
  session::Disconnect();
  S() = ServiceState{};
}

}  // namespace brimble
