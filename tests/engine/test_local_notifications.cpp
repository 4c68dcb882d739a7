// The desktop notification service on a session bus of the test's own (a private dbus-daemon),
// where this file plays the user's service manager and the notification server: each reminder
// becomes a transient timer that runs the program, cancelling stops exactly the timers made, the
// badge goes out as the launcher entry's count, delivery shows the reminder and records it, and
// without a bus or a service manager reminders are only kept.
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "engine/files/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/SharedLibrary.h"
#include "engine/platform/plugins/DesktopLibraries.h"
#include "engine/platform/plugins/LocalNotifications.h"

namespace brimble {
namespace {

// Runs LocalNotifications on the test's thread while FakeSession answers its D-Bus calls on
// another, noting each request under one mutex and handing the tests copies. Timers are read as
// soon as Schedule or Cancel returns, so those calls must have had their reply by then; launcher
// signals have no reply and are waited for in LauncherCounts. The service's state is static, so
// the fixture resets it around each test, and a test then sets the session address before it
// schedules anything. Calling Reset within a test stands for a new run that reads its state from
// the data folder.
constexpr const char* kIntrospection = R"xml(<node>
  <interface name="org.freedesktop.systemd1.Manager">
    <method name="StartTransientUnit">
      <arg type="s" direction="in"/><arg type="s" direction="in"/>
      <arg type="a(sv)" direction="in"/><arg type="a(sa(sv))" direction="in"/>
      <arg type="o" direction="out"/>
    </method>
    <method name="StopUnit">
      <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="o" direction="out"/>
    </method>
  </interface>
  <interface name="org.freedesktop.Notifications">
    <method name="Notify">
      <arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
      <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="as" direction="in"/>
      <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/>
      <arg type="u" direction="out"/>
    </method>
    <method name="CloseNotification"><arg type="u" direction="in"/></method>
    <method name="GetCapabilities"><arg type="as" direction="out"/></method>
    <method name="GetServerInformation">
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
    </method>
  </interface>
</node>)xml";

// A session bus with a stand-in service manager and notification server, served on a thread.
class FakeSession {
 public:
  // What one StartTransientUnit call asked for. Either field stays empty if the call did not carry
  // the property it is read from.
  struct Timer {
    std::string calendar;
    std::vector<std::string> argv;
  };
  // One Notify call. The actions are a flat list of key and label in turn, so a single action
  // takes two strings; desktopEntry is empty when the hint is absent.
  struct Shown {
    std::string app, summary, body, desktopEntry;
    std::vector<std::string> actions;
  };

  // Returns only when the serving thread has its objects and names in place, so a client may
  // connect at once. The address has to be stored before the thread starts, because Serve reads it
  // without the lock.
  explicit FakeSession(bool withServiceManager) : manager_(withServiceManager) {
    bus_ = g_test_dbus_new(G_TEST_DBUS_NONE);
    // This also points DBUS_SESSION_BUS_ADDRESS of the test process at the new daemon;
    // g_test_dbus_down clears it again.
    g_test_dbus_up(bus_);
    address_ = g_test_dbus_get_bus_address(bus_);
    thread_ = std::thread([this] { Serve(); });
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return ready_; });
  }
  // The thread is joined before the daemon goes down, so Serve closes its connection while the bus
  // is still there. The loop and context belong to the thread, which releases them after the loop
  // ends.
  ~FakeSession() {
    g_main_context_invoke(
        context_,
        [](gpointer loop) -> gboolean {
          g_main_loop_quit(static_cast<GMainLoop*>(loop));
          return G_SOURCE_REMOVE;
        },
        loop_);
    thread_.join();
    g_test_dbus_down(bus_);
    g_object_unref(bus_);
  }

  const std::string& Address() const { return address_; }
  // Like the other readers, it returns a copy made under the lock, so a test can walk the result
  // while calls still arrive.
  std::map<std::string, Timer> Timers() {
    std::lock_guard lock(mutex_);
    return timers_;
  }
  // Every StopUnit request in order, including those for a unit that was no longer loaded.
  std::vector<std::string> Stopped() {
    std::lock_guard lock(mutex_);
    return stopped_;
  }
  std::vector<uint32_t> Closed() {
    std::lock_guard lock(mutex_);
    return closed_;
  }
  std::vector<Shown> ShownNotifications() {
    std::lock_guard lock(mutex_);
    return shown_;
  }
  void ForgetTimer(const std::string& unit) {  // as an elapsed timer unloads itself
    std::lock_guard lock(mutex_);
    timers_.erase(unit);
  }
  // The launcher counts heard so far, waiting (up to two seconds) for at least `n`.
  std::vector<std::pair<std::string, int64_t>> LauncherCounts(size_t n) {
    // On a timeout it returns whatever has come, so callers check the size themselves. With n = 0
    // it does not wait at all.
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, std::chrono::seconds(2), [&] { return counts_.size() >= n; });
    return counts_;
  }

 private:
  // The "&s" format lends a pointer into the variant, so each string is copied at once. The
  // variant stays the caller's to release.
  static std::vector<std::string> Strings(GVariant* as) {
    std::vector<std::string> out;
    GVariantIter it;
    const char* s = nullptr;
    g_variant_iter_init(&it, as);
    while (g_variant_iter_next(&it, "&s", &s)) out.emplace_back(s);
    return out;
  }

  // Serves both registered objects and tells the calls apart by method name alone. It runs on the
  // serving thread and holds the mutex throughout, so a test never sees a half-made record. Each
  // branch must reply exactly once, or the caller would wait until its call times out.
  static void OnCall(GDBusConnection* conn, const char*, const char*, const char*,
                     const char* method, GVariant* params, GDBusMethodInvocation* call,
                     gpointer self) {
    auto* f = static_cast<FakeSession*>(self);
    std::unique_lock lock(f->mutex_);
    const std::string m = method;
    if (m == "StartTransientUnit") {
      const char *name = nullptr, *mode = nullptr;
      GVariant *props = nullptr, *aux = nullptr;
      // The "&s" strings are borrowed from params, while "@" hands out new references to props and
      // aux that have to be released below.
      g_variant_get(params, "(&s&s@a(sv)@a(sa(sv)))", &name, &mode, &props, &aux);
      Timer t;
      GVariantIter it;
      const char* key = nullptr;
      GVariant* value = nullptr;
      g_variant_iter_init(&it, props);
      // g_variant_iter_next gives a new reference to the value on each round and does not drop the
      // last one, hence the unref at the end of the body.
      while (g_variant_iter_next(&it, "(&sv)", &key, &value)) {
        if (std::string(key) == "TimersCalendar") {
          const char *base = nullptr, *when = nullptr;
          GVariantIter ci;
          // The property is a list of string pairs. The first pair is enough here, and its second
          // string is the calendar text, such as 2026-12-24 08:30:00.
          g_variant_iter_init(&ci, value);
          if (g_variant_iter_next(&ci, "(&s&s)", &base, &when)) t.calendar = when;
        }
        g_variant_unref(value);
      }
      // The auxiliary units come as pairs of name and properties. The first is taken to be the
      // service that the timer starts, so the call must bring at least one.
      GVariant* service = g_variant_get_child_value(aux, 0);
      GVariant* serviceProps = g_variant_get_child_value(service, 1);
      g_variant_iter_init(&it, serviceProps);
      while (g_variant_iter_next(&it, "(&sv)", &key, &value)) {
        if (std::string(key) == "ExecStart") {
          // ExecStart is a list of commands, each a path, an argument list and a flag. Child 1 of
          // the first command is the argument list, which repeats the program as its first
          // element.
          GVariant* first = g_variant_get_child_value(value, 0);
          GVariant* argv = g_variant_get_child_value(first, 1);
          t.argv = Strings(argv);
          g_variant_unref(argv);
          g_variant_unref(first);
        }
        g_variant_unref(value);
      }
      g_variant_unref(serviceProps);
      g_variant_unref(service);
      g_variant_unref(props);
      g_variant_unref(aux);
      // The key is the full unit name with its .timer suffix. A second call with the same name
      // replaces the first entry.
      f->timers_[name] = t;
      g_dbus_method_invocation_return_value(
          call, g_variant_new("(o)", "/org/freedesktop/systemd1/job/1"));
    } else if (m == "StopUnit") {
      const char *name = nullptr, *mode = nullptr;
      g_variant_get(params, "(&s&s)", &name, &mode);
      // Noted before the lookup, so that a stop for a timer already gone counts as well.
      f->stopped_.emplace_back(name);
      // Nothing erased means the timer is not loaded, and the reply is the error systemd gives for
      // that. This is how a reminder that has already fired looks to the code that cancels it.
      if (f->timers_.erase(name) == 0)
        g_dbus_method_invocation_return_dbus_error(call, "org.freedesktop.systemd1.NoSuchUnit",
                                                   "Unit not loaded.");
      else
        g_dbus_method_invocation_return_value(call, g_variant_new("(o)", "/job/2"));
    } else if (m == "Notify") {
      const char *app = nullptr, *icon = nullptr, *summary = nullptr, *body = nullptr;
      guint32 replaces = 0;
      gint32 timeout = 0;
      GVariant *actions = nullptr, *hints = nullptr;
      g_variant_get(params, "(&su&s&s&s@as@a{sv}i)", &app, &replaces, &icon, &summary, &body,
                    &actions, &hints, &timeout);
      Shown s{app, summary, body, "", Strings(actions)};
      // The lookup gives a new reference, or null when the hint is missing or is not a string.
      if (GVariant* d = g_variant_lookup_value(hints, "desktop-entry", G_VARIANT_TYPE_STRING)) {
        s.desktopEntry = g_variant_get_string(d, nullptr);
        g_variant_unref(d);
      }
      g_variant_unref(actions);
      g_variant_unref(hints);
      f->shown_.push_back(s);
      // Counted after the push, so the first notification gets 41 and the second 42. The closing
      // test relies on 41.
      const guint32 id = 40 + static_cast<guint32>(f->shown_.size());
      // The reply goes out before the closed signal, so the client already knows the id as its own
      // when it hears that 41 was closed.
      g_dbus_method_invocation_return_value(call, g_variant_new("(u)", id));
      // The player dismisses it at once, so the delivering side stops waiting.
      g_dbus_connection_emit_signal(conn, g_dbus_method_invocation_get_sender(call),
                                    "/org/freedesktop/Notifications",
                                    "org.freedesktop.Notifications", "NotificationClosed",
                                    g_variant_new("(uu)", id, 2u), nullptr);
    } else if (m == "CloseNotification") {
      guint32 id = 0;
      g_variant_get(params, "(u)", &id);
      f->closed_.push_back(id);
      g_dbus_method_invocation_return_value(call, nullptr);
    } else if (m == "GetCapabilities") {
      // The "^as" format reads the array up to its null entry, so the null has to stay last.
      const char* caps[] = {"actions", "body", nullptr};
      g_dbus_method_invocation_return_value(call, g_variant_new("(^as)", caps));
    } else {
      // Only GetServerInformation can get here: GDBus itself turns away methods that the
      // introspection data does not declare.
      g_dbus_method_invocation_return_value(call,
                                            g_variant_new("(ssss)", "fake", "us", "1", "1.2"));
    }
    f->changed_.notify_all();
  }

  // Folds count and visibility into one number, so a test can compare both at once. A visible 3 is
  // kept as 3, a hidden 0 becomes -1 and a hidden 5 would become -6, so a hidden count never looks
  // like a visible one.
  static void OnLauncher(GDBusConnection*, const char*, const char*, const char*, const char*,
                         GVariant* params, gpointer self) {
    auto* f = static_cast<FakeSession*>(self);
    const char* uri = nullptr;
    GVariant* props = nullptr;
    g_variant_get(params, "(&s@a{sv})", &uri, &props);
    int64_t count = -1;
    gboolean visible = FALSE;
    g_variant_lookup(props, "count", "x", &count);
    g_variant_lookup(props, "count-visible", "b", &visible);
    g_variant_unref(props);
    std::lock_guard lock(f->mutex_);
    f->counts_.emplace_back(uri, visible ? count : -count - 1);  // -1: zero and hidden
    f->changed_.notify_all();
  }

  // Asks the daemon synchronously, so the name is settled on return, before the loop runs and
  // before ready_ is set. A failed call gives null, which leaves nothing to release.
  void RequestName(GDBusConnection* c, const char* name) {
    GVariant* r = g_dbus_connection_call_sync(
        c, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
        g_variant_new("(su)", name, 4u), nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
    if (r) g_variant_unref(r);
  }

  // Body of the serving thread. Objects are registered before their names are requested, so a
  // client that sees a name also finds the object behind it, and ready_ is set last of all.
  void Serve() {
    context_ = g_main_context_new();
    // GDBus delivers calls and signals to the context that was the thread's default at
    // registration. Pushed later, the handlers would be tied to the global context, which nobody
    // runs here.
    g_main_context_push_thread_default(context_);
    // A connection made from a bare address needs both flags: one to authenticate as the client,
    // the other to greet the daemon as a message bus and get a unique name.
    GDBusConnection* c = g_dbus_connection_new_for_address_sync(
        address_.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
    GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kIntrospection, nullptr);
    static const GDBusInterfaceVTable vtable = {OnCall, nullptr, nullptr, {}};
    // The indexes follow the order of the interfaces in kIntrospection, service manager first.
    // Reordering the XML means changing them too.
    g_dbus_connection_register_object(c, "/org/freedesktop/systemd1", node->interfaces[0], &vtable,
                                      this, nullptr, nullptr);
    g_dbus_connection_register_object(c, "/org/freedesktop/Notifications", node->interfaces[1],
                                      &vtable, this, nullptr, nullptr);
    // Without the name, the registered manager object cannot be reached under the address clients
    // use, which is what a session without a service manager looks like.
    if (manager_) RequestName(c, "org.freedesktop.systemd1");
    RequestName(c, "org.freedesktop.Notifications");
    // The null sender and path match launcher updates from any connection and object.
    g_dbus_connection_signal_subscribe(c, nullptr, "com.canonical.Unity.LauncherEntry", "Update",
                                       nullptr, nullptr, G_DBUS_SIGNAL_FLAGS_NONE, OnLauncher, this,
                                       nullptr);
    loop_ = g_main_loop_new(context_, FALSE);
    {
      // Setting the flag under the mutex means the constructor cannot miss it, and also makes
      // context_ and loop_, written by this thread, visible to the destructor.
      std::lock_guard lock(mutex_);
      ready_ = true;
    }
    changed_.notify_all();
    g_main_loop_run(loop_);
    g_dbus_connection_close_sync(c, nullptr, nullptr);
    g_object_unref(c);
    g_dbus_node_info_unref(node);
    g_main_loop_unref(loop_);
    g_main_context_pop_thread_default(context_);
    g_main_context_unref(context_);
  }

  bool manager_;
  GTestDBus* bus_ = nullptr;
  std::string address_;
  std::thread thread_;
  // Created and released by the serving thread; the destructor uses it and loop_ only between
  // ready_ and the join.
  GMainContext* context_ = nullptr;
  GMainLoop* loop_ = nullptr;
  // Guards ready_ and the five records below.
  std::mutex mutex_;
  // Signalled when the session is ready, after every handled method call and after every launcher
  // update.
  std::condition_variable changed_;
  bool ready_ = false;
  // Timers still loaded: StopUnit and ForgetTimer both take entries out.
  std::map<std::string, Timer> timers_;
  std::vector<std::string> stopped_;
  std::vector<uint32_t> closed_;
  std::vector<Shown> shown_;
  std::vector<std::pair<std::string, int64_t>> counts_;
};

// Gives each test an empty data folder and a freshly reset service, and puts the device and log
// settings back afterwards.
class LocalNotificationsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep parallel runs apart. The folder is removed first in case
    // an earlier run with the same id left one behind.
    dir_ = std::filesystem::temp_directory_path() /
           ("brimble_notify_" + std::to_string(getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    Device::SetDataFolder(dir_);
    Device::SetHeadless(false);  // as in a window: reminders may reach the desktop
    LocalNotifications::Reset();
    // The path need not exist: the fake session records it in the timer's arguments and never runs
    // it.
    LocalNotifications::SetProgram("/opt/brimble/bin/brimble");
    Log::SetStderr(false);
  }
  void TearDown() override {
    LocalNotifications::Reset();
    Device::Reset();
    Log::SetStderr(true);
    std::filesystem::remove_all(dir_);
  }
  static NotificationContent Content(const char* title) { return {title, "body", 1, "1"}; }
  std::filesystem::path dir_;
};

TEST_F(LocalNotificationsTest, EachReminderIsATimerRunningTheProgramAndCancelStopsOnlyItsOwn) {
  FakeSession bus(true);
  LocalNotifications::SetSessionAddress(bus.Address());
  ASSERT_TRUE(LocalNotifications::SessionAvailable());
  const std::string a = LocalNotifications::Schedule({2026, 12, 24, 8, 30, 0}, Content("a"));
  const std::string b = LocalNotifications::Schedule({2026, 12, 30, 20, 0, 0}, Content("b"));
  const std::string c = LocalNotifications::Schedule({2026, 12, 31, 9, 5, 7}, Content("c"));
  auto timers = bus.Timers();
  ASSERT_EQ(timers.size(), 3u);
  const auto& first = timers.at(LocalNotifications::TimerUnit(a) + ".timer");
  EXPECT_EQ(first.calendar, "2026-12-24 08:30:00");
  // The id and data folder are passed along because the timer starts a separate process, which has
  // to find the same reminder list.
  EXPECT_EQ(first.argv, (std::vector<std::string>{"/opt/brimble/bin/brimble", "--deliver-reminder",
                                                  a, "--data-dir", dir_.string()}));
  // Each part is padded to two digits: 9, 5, 7 becomes 09:05:07.
  EXPECT_EQ(timers.at(LocalNotifications::TimerUnit(c) + ".timer").calendar, "2026-12-31 09:05:07");

  LocalNotifications::Cancel(b);
  timers = bus.Timers();
  EXPECT_EQ(timers.size(), 2u);
  EXPECT_FALSE(timers.count(LocalNotifications::TimerUnit(b) + ".timer"));

  // One timer has already fired and unloaded itself: cancelling the rest is still clean.
  bus.ForgetTimer(LocalNotifications::TimerUnit(a) + ".timer");
  // The stop for the first timer now gets a NoSuchUnit error, and the capture shows that
  // cancelling does not report it.
  Log::Capture log;
  LocalNotifications::CancelAll();
  EXPECT_TRUE(bus.Timers().empty());
  // One stop from the single cancel and two from CancelAll, the failed one among them.
  EXPECT_EQ(bus.Stopped().size(), 3u);
  EXPECT_TRUE(LocalNotifications::Pending().empty());
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
}

TEST_F(LocalNotificationsTest, TimerNamesKeepDataFoldersApart) {
  const std::string mine = LocalNotifications::TimerUnit("7");
  Device::SetDataFolder(dir_ / "other");
  // The same id gives another unit name once the data folder changes, so two folders in one
  // session cannot stop each other's timers.
  EXPECT_NE(LocalNotifications::TimerUnit("7"), mine);
  EXPECT_EQ(mine.rfind("brimble-reminder-", 0), 0u);
  // Characters such as dots, slashes and semicolons are dropped from the id, which leaves 7x in
  // both cases.
  EXPECT_EQ(LocalNotifications::TimerUnit("../7;x"), LocalNotifications::TimerUnit("7x"));
}

TEST_F(LocalNotificationsTest, TheBadgeIsTheLauncherEntrysCountAndIsKeptWithTheList) {
  FakeSession bus(true);
  LocalNotifications::SetSessionAddress(bus.Address());
  LocalNotifications::SetBadgeNumber(3);
  LocalNotifications::SetBadgeNumber(0);
  const auto counts = bus.LauncherCounts(2);
  ASSERT_EQ(counts.size(), 2u);
  EXPECT_EQ(counts[0],
            std::make_pair(std::string("application://org.brimble.Brimble.desktop"), int64_t{3}));
  EXPECT_EQ(counts[1].second, -1);  // zero, and not shown
  LocalNotifications::Reset();
  EXPECT_EQ(LocalNotifications::BadgeNumber(), 0);
  // With no bus to reach, the 5 can come back after the Reset only from the data folder.
  LocalNotifications::SetSessionAddress("unix:path=/nonexistent/bus");
  LocalNotifications::SetBadgeNumber(5);
  LocalNotifications::Reset();
  EXPECT_EQ(LocalNotifications::BadgeNumber(), 5);  // from the file, as a new run reads it
}

TEST_F(LocalNotificationsTest, WithoutABusOrAServiceManagerRemindersAreOnlyKept) {
  FakeSession noManager(false);
  FakeSession withManager(true);
  // Each address is chosen so that only the named cause can explain the result: the headless case
  // would otherwise report the missing manager, and the case without the library has a bus that
  // would work.
  struct Case {
    const char* name;
    std::string address;
    bool headless;
    bool gioMissing;  // the bus library, opened when reminders first need it
    const char* why;
  } cases[] = {
      {"no bus", "unix:path=/nonexistent/bus", false, false, ""},
      {"a bus without a service manager", noManager.Address(), false, false,
       "no user service manager on the session bus"},
      {"headless", noManager.Address(), true, false, "headless run"},
      {"no bus library", withManager.Address(), false, true,
       "cannot load libgio-2.0.so.0: not on this machine"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LocalNotifications::Reset();
    // Without a saved list the ids start again at 1 in each case.
    std::filesystem::remove_all(dir_);
    LocalNotifications::SetSessionAddress(c.address);
    Device::SetHeadless(c.headless);
    SharedLibrary::PretendMissing(kGioSoname, c.gioMissing);
    Log::Capture log;
    LocalNotifications::Schedule({2026, 12, 24, 8, 30, 0}, Content("a"));
    LocalNotifications::Schedule({2026, 12, 25, 8, 30, 0}, Content("b"));
    LocalNotifications::CancelAll();
    LocalNotifications::Schedule({2026, 12, 26, 8, 30, 0}, Content("c"));
    LocalNotifications::SetBadgeNumber(2);
    EXPECT_FALSE(LocalNotifications::SessionAvailable());
    ASSERT_EQ(LocalNotifications::Pending().size(), 1u);
    // Ids are not reused: the first two reminders were cancelled, yet the next one is 3.
    EXPECT_EQ(LocalNotifications::Pending()[0].id, "3");
    EXPECT_EQ(LocalNotifications::BadgeNumber(), 2);
    ASSERT_EQ(log.Lines().size(), 1u);  // said once, whatever follows
    // rfind from position 0 tests for a prefix. The empty reason of the first case therefore
    // accepts any wording after the bracket.
    EXPECT_EQ(log.Lines()[0].rfind(std::string("notifications: no user session (") + c.why, 0), 0u)
        << log.Lines()[0];
    SharedLibrary::PretendMissing(kGioSoname, false);
  }
  EXPECT_TRUE(noManager.Timers().empty());
  EXPECT_TRUE(withManager.Timers().empty());
  EXPECT_TRUE(withManager.LauncherCounts(0).empty());
}

TEST_F(LocalNotificationsTest, DeliveryWithoutItsLibrariesKeepsTheReminder) {
  LocalNotifications::SetSessionAddress("unix:path=/nonexistent/bus");
  const std::string id = LocalNotifications::Schedule({2026, 12, 24, 8, 30, 0}, Content("a"));
  // Either library alone is enough to stop delivery. The second round uses the same id, which
  // works only because the first round kept the reminder.
  for (const char* soname : {kGioSoname, kNotifySoname}) {
    SCOPED_TRACE(soname);
    SharedLibrary::PretendMissing(soname, true);
    Log::Capture log;
    EXPECT_EQ(LocalNotifications::Deliver(id), 1);
    // Restored before the assertions, since a failing ASSERT leaves the test and would keep the
    // library hidden from later ones.
    SharedLibrary::PretendMissing(soname, false);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0], "notifications: error: cannot show reminder " + id +
                                  " (cannot load " + soname + ": not on this machine); it is kept");
    ASSERT_EQ(LocalNotifications::Pending().size(), 1u);
    EXPECT_EQ(LocalNotifications::Pending()[0].id, id);
  }
}

TEST_F(LocalNotificationsTest, DeliveryShowsTheReminderRecordsItAndOpeningClosesIt) {
  FakeSession bus(true);
  LocalNotifications::SetSessionAddress(bus.Address());
  const std::string id =
      LocalNotifications::Schedule({2026, 12, 24, 8, 30, 0}, {"发现免费钥匙！", "快来", 2, "1"});
  LocalNotifications::Schedule({2026, 12, 25, 8, 30, 0}, Content("later"));
  // An unknown id counts as success, so a timer that fires after its reminder was cancelled does
  // not end in an error.
  EXPECT_EQ(LocalNotifications::Deliver("99"), 0);  // cancelled meanwhile: nothing to show
  EXPECT_TRUE(bus.ShownNotifications().empty());

  // As the timer's process does it, on the same session.
  const std::string saved =
      g_getenv("DBUS_SESSION_BUS_ADDRESS") ? g_getenv("DBUS_SESSION_BUS_ADDRESS") : "";
  g_setenv("DBUS_SESSION_BUS_ADDRESS", bus.Address().c_str(), TRUE);
  EXPECT_EQ(LocalNotifications::Deliver(id), 0);
  const auto shown = bus.ShownNotifications();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].summary, "发现免费钥匙！");
  EXPECT_EQ(shown[0].body, "快来");
  EXPECT_EQ(shown[0].app, "Brimble");
  EXPECT_EQ(shown[0].desktopEntry, "org.brimble.Brimble");
  // A single action: its key, default, which stands for a click on the notification itself, and
  // its label.
  ASSERT_EQ(shown[0].actions.size(), 2u);
  EXPECT_EQ(shown[0].actions[0], "default");
  // The 2 given when the reminder was scheduled becomes the launcher's count on delivery; back()
  // is the latest count heard.
  EXPECT_EQ(bus.LauncherCounts(1).back().second, 2);
  const auto pending = LocalNotifications::Pending();
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0].content.title, "later");

  LocalNotifications::RemoveAllDelivered();
  // The id from the server's reply was remembered, so a later call can ask to close exactly that
  // notification.
  EXPECT_EQ(bus.Closed(), std::vector<uint32_t>{41});
  LocalNotifications::RemoveAllDelivered();  // nothing left to close
  EXPECT_EQ(bus.Closed().size(), 1u);
  // An empty saved value means the variable was unset before, so it is removed instead of being
  // left empty.
  if (saved.empty())
    g_unsetenv("DBUS_SESSION_BUS_ADDRESS");
  else
    g_setenv("DBUS_SESSION_BUS_ADDRESS", saved.c_str(), TRUE);
}

// A list that cannot be written whole (a full disk) leaves the old list as it was: it was renamed
// over it unchecked, and the reminders were gone.
TEST_F(LocalNotificationsTest, AListThatCannotBeWrittenKeepsTheOldOne) {
  // No FakeSession here: fork copies only the calling thread, so the child would have a bus that
  // nobody serves.
  LocalNotifications::SetSessionAddress("unix:path=/nonexistent/bus");
  const std::string kept = LocalNotifications::Schedule({2026, 12, 24, 8, 30, 0}, Content("a"));
  // The limit is set in a child because an unprivileged process cannot raise a hard limit again,
  // and the test run itself still has files to write.
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // A file-size limit is a full disk to the writer; its signal is ignored, as a disk raises none.
    signal(SIGXFSZ, SIG_IGN);
    const rlimit none{0, 0};
    setrlimit(RLIMIT_FSIZE, &none);
    Log::Capture log;
    LocalNotifications::Schedule({2026, 12, 25, 8, 30, 0}, Content("b"));
    bool said = false;
    for (const auto& l : log.Lines()) said |= l.find("cannot write") != std::string::npos;
    // _exit skips the test framework and TearDown in the child, which would otherwise delete the
    // folder the parent is about to check. Code 3 means the failure was not logged.
    _exit(said ? 0 : 3);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  // False if a signal ended the child, in which case the exit status below would mean nothing.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the failed write is reported";
  // Drops the list held in memory, so Pending has to read what is really in the file.
  LocalNotifications::Reset();
  LocalNotifications::SetProgram("/opt/brimble/bin/brimble");
  const auto pending = LocalNotifications::Pending();
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0].id, kept);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "reminders.json.tmp"));
}

// A reminder that cannot be shown (no notification service) stays pending for the next time.
TEST_F(LocalNotificationsTest, AReminderThatCannotBeShownStaysPending) {
  LocalNotifications::SetSessionAddress("unix:path=/nonexistent/bus");
  const std::string id = LocalNotifications::Schedule({2026, 12, 24, 8, 30, 0}, Content("a"));
  const std::string saved =
      g_getenv("DBUS_SESSION_BUS_ADDRESS") ? g_getenv("DBUS_SESSION_BUS_ADDRESS") : "";
  g_setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus", TRUE);
  // The same result as for a missing library: 1 means not shown and still pending.
  EXPECT_EQ(LocalNotifications::Deliver(id), 1);
  if (saved.empty())
    g_unsetenv("DBUS_SESSION_BUS_ADDRESS");
  else
    g_setenv("DBUS_SESSION_BUS_ADDRESS", saved.c_str(), TRUE);
  const auto pending = LocalNotifications::Pending();
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0].id, id);
}

// The notification server reads a body as markup: a reminder's text is shown as written.
TEST_F(LocalNotificationsTest, AReminderIsShownAsWrittenNotAsMarkup) {
  FakeSession bus(true);
  LocalNotifications::SetSessionAddress(bus.Address());
  const std::string id = LocalNotifications::Schedule(
      {2026, 12, 24, 8, 30, 0}, {"Keys & <b>more</b>", "<u>Free</u> keys &amp; a \"gift\"", 1, "1"});
  const std::string saved =
      g_getenv("DBUS_SESSION_BUS_ADDRESS") ? g_getenv("DBUS_SESSION_BUS_ADDRESS") : "";
  g_setenv("DBUS_SESSION_BUS_ADDRESS", bus.Address().c_str(), TRUE);
  EXPECT_EQ(LocalNotifications::Deliver(id), 0);
  if (saved.empty())
    g_unsetenv("DBUS_SESSION_BUS_ADDRESS");
  else
    g_setenv("DBUS_SESSION_BUS_ADDRESS", saved.c_str(), TRUE);
  const auto shown = bus.ShownNotifications();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].summary, "Keys & <b>more</b>") << "the summary is plain text already";
  // The ampersand of the written &amp; is escaped too and gives &amp;amp;, so after the server
  // decodes the markup once, the player reads &amp; as it was typed. Tags and quotes are treated
  // the same way.
  EXPECT_EQ(shown[0].body, "&lt;u&gt;Free&lt;/u&gt; keys &amp;amp; a &quot;gift&quot;");
  EXPECT_TRUE(LocalNotifications::Pending().empty());
}

}  // namespace
}  // namespace brimble
