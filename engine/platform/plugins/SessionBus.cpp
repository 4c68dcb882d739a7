// The session bus through GDBus: the systemd user manager's transient units, the launcher entry,
// the notification server. GIO is opened on the first connection (DesktopLibraries.h).
#include "engine/platform/plugins/SessionBus.h"

#ifndef __EMSCRIPTEN__  // the browser edition's stand-in is SessionBusWeb.cpp

#include <cstdlib>
#include <filesystem>

#include "engine/files/Log.h"
#include "engine/platform/plugins/DesktopLibraries.h"

namespace brimble::session {
namespace {

// Keeps one bus connection in a file-wide pointer and turns each request into a blocking GDBus
// call or a queued signal on it. Connect must succeed first: it loads GIO, then opens the
// connection, and until then the other functions report failure, log a warning or do nothing.
// Requests that expect a reply go through one helper, which hands back either a reply the caller
// must release or an error text. StartTimer and StopTimer form a pair, joined by the unit name
// they both extend with ".timer".
constexpr const char* kSystemd = "org.freedesktop.systemd1";
constexpr const char* kSystemdPath = "/org/freedesktop/systemd1";
constexpr const char* kSystemdManager = "org.freedesktop.systemd1.Manager";
// Calls block their thread, so this is the longest a silent service can hold it up: three seconds
// per call.
constexpr int kCallTimeoutMs = 3000;

// Owned here: set only by Connect, released and nulled only by Disconnect. No lock guards it.
GDBusConnection* bus = nullptr;
const GioLibrary* gio = nullptr;  // set by the first connection made; a bus implies it

// Takes ownership of the error. The message is copied before the free because it lives inside the
// error. It needs `gio` set, so it cannot report a failure to load GIO itself.
std::string TakeError(GError* e) {
  std::string s = e ? e->message : "unknown error";
  if (e) gio->g_error_free(e);
  return s;
}

// "2026-12-24 08:30:00": systemd's calendar form for one moment of local time.
std::string CalendarOf(const DateTime& t) {
  // The date fills characters 0 to 9, so index 10 is the separator before the time, which systemd
  // accepts as a space.
  std::string s = LocalClock::Format(t);
  s[10] = ' ';
  return s;
}

// Callers check `bus` first. Floating `args` are consumed by the call, so they are never released
// here; a non-null result belongs to the caller. `why` is written only on failure. With a
// `replyType`, a reply of another shape counts as an error, so callers can unpack it without
// checking.
GVariant* Call(const char* name, const char* path, const char* iface, const char* method,
               GVariant* args, const char* replyType, std::string& why) {
  GError* err = nullptr;
  GVariant* r = gio->g_dbus_connection_call_sync(
      bus, name, path, iface, method, args, replyType ? VariantType(replyType) : nullptr,
      G_DBUS_CALL_FLAGS_NO_AUTO_START, kCallTimeoutMs, nullptr, &err);
  if (!r) why = TakeError(err);
  return r;
}

}  // namespace

// With XDG_RUNTIME_DIR at /run/x and a socket there, the result is "unix:path=/run/x/bus".
// Variables that are set but empty count as unset.
std::string BusAddress(const std::string& preferred) {
  if (!preferred.empty()) return preferred;
  if (const char* env = std::getenv("DBUS_SESSION_BUS_ADDRESS"); env && *env) return env;
  if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run && *run) {
    const std::filesystem::path socket = std::filesystem::path(run) / "bus";
    // The error-code overload keeps an unreadable directory from throwing; it simply counts as no
    // socket.
    std::error_code ec;
    if (std::filesystem::exists(socket, ec)) return "unix:path=" + socket.string();
  }
  return "";
}

bool Connect(const std::string& address, std::string& why) {
  // The old connection goes first, so a failed attempt leaves none at all rather than the previous
  // one.
  Disconnect();
  if (address.empty()) {
    why = "no session bus";
    return false;
  }
  if (const GioLibrary* opened = Gio(why))
    gio = opened;
  else
    return false;
  GError* err = nullptr;
  // The message-bus flag makes GDBus register with the bus daemon and obtain a unique name, which
  // must happen before any other message is routed.
  bus = gio->g_dbus_connection_new_for_address_sync(
      address.c_str(),
      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, &err);
  if (!bus) {
    why = TakeError(err);
    return false;
  }
  gio->g_dbus_connection_set_exit_on_close(bus, FALSE);  // a bus going away never ends the game
  return true;
}

void Disconnect() {
  if (!bus) return;
  gio->g_dbus_connection_flush_sync(bus, nullptr, nullptr);  // signals already sent reach the bus
  // Closing comes before dropping the reference, and errors are ignored since the connection is
  // given up either way. Nulling the pointer makes a second call harmless.
  gio->g_dbus_connection_close_sync(bus, nullptr, nullptr);
  gio->g_object_unref(bus);
  bus = nullptr;
}

bool Connected() {
  // Tells whether a connection is held, not whether the other end still answers.
  return bus != nullptr;
}

bool HasOwner(const char* busName) {
  if (!bus) return false;
  std::string why;
  GVariant* r = Call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                     "NameHasOwner", gio->g_variant_new("(s)", busName), "(b)", why);
  if (!r) return false;
  // GVariant writes a gboolean, which is int-sized, so a C++ bool here would be overrun.
  gboolean has = FALSE;
  gio->g_variant_get(r, "(b)", &has);
  gio->g_variant_unref(r);
  return has != FALSE;
}

bool StartTimer(const std::string& unit, const DateTime& at, const std::vector<std::string>& argv,
                std::string& why) {
  if (!bus) {
    why = "no session bus";
    return false;
  }
  // argv[0] is read below as the program path, so an empty list has to stop here.
  if (argv.empty()) {
    why = "no program to run";
    return false;
  }
  const std::string timer = unit + ".timer", service = unit + ".service";
  const std::string description = "Brimble reminder at " + LocalClock::Format(at);

  // Each builder is ended exactly once, and its floating result is absorbed by the container it is
  // added to, so nothing built here needs its own release.
  GVariantBuilder props;
  gio->g_variant_builder_init(&props, VariantType("a(sv)"));
  gio->g_variant_builder_add(&props, "(sv)", "Description",
                             gio->g_variant_new_string(description.c_str()));
  GVariantBuilder calendar;
  gio->g_variant_builder_init(&calendar, VariantType("a(ss)"));
  gio->g_variant_builder_add(&calendar, "(ss)", "OnCalendar", CalendarOf(at).c_str());
  gio->g_variant_builder_add(&props, "(sv)", "TimersCalendar",
                             gio->g_variant_builder_end(&calendar));
  // A reminder a player reads to the minute: one second of slack, not systemd's default minute.
  gio->g_variant_builder_add(&props, "(sv)", "AccuracyUSec", gio->g_variant_new_uint64(1000000));
  // Lets systemd unload the timer once it has elapsed, the case StopTimer accepts as success.
  gio->g_variant_builder_add(&props, "(sv)", "RemainAfterElapse",
                             gio->g_variant_new_boolean(FALSE));

  GVariantBuilder args;
  gio->g_variant_builder_init(&args, VariantType("as"));
  for (const auto& a : argv) gio->g_variant_builder_add(&args, "s", a.c_str());
  GVariantBuilder exec;
  gio->g_variant_builder_init(&exec, VariantType("a(sasb)"));
  // ExecStart takes the path and the full argument list separately: {"/a", "b"} becomes path "/a"
  // with arguments "/a", "b". The final FALSE means a failing exit status is not ignored.
  gio->g_variant_builder_add(&exec, "(s@asb)", argv[0].c_str(), gio->g_variant_builder_end(&args),
                             FALSE);
  GVariantBuilder serviceProps;
  gio->g_variant_builder_init(&serviceProps, VariantType("a(sv)"));
  gio->g_variant_builder_add(&serviceProps, "(sv)", "Description",
                             gio->g_variant_new_string(description.c_str()));
  gio->g_variant_builder_add(&serviceProps, "(sv)", "ExecStart", gio->g_variant_builder_end(&exec));
  // A delivery that failed leaves no unit behind for the user to clean up.
  gio->g_variant_builder_add(&serviceProps, "(sv)", "CollectMode",
                             gio->g_variant_new_string("inactive-or-failed"));
  // The service travels as an auxiliary unit in the same request. A timer activates the service
  // sharing its base name, so no property has to link them.
  GVariantBuilder aux;
  gio->g_variant_builder_init(&aux, VariantType("a(sa(sv))"));
  gio->g_variant_builder_add(&aux, "(s@a(sv))", service.c_str(),
                             gio->g_variant_builder_end(&serviceProps));

  GVariant* r =
      Call(kSystemd, kSystemdPath, kSystemdManager, "StartTransientUnit",
           gio->g_variant_new("(ss@a(sv)@a(sa(sv)))", timer.c_str(), "fail",
                              gio->g_variant_builder_end(&props), gio->g_variant_builder_end(&aux)),
           "(o)", why);
  // Success means systemd accepted the start job and replied with its object path; the path is not
  // kept.
  if (!r) return false;
  gio->g_variant_unref(r);
  return true;
}

bool StopTimer(const std::string& unit, std::string& why) {
  if (!bus) {
    why = "no session bus";
    return false;
  }
  const std::string timer = unit + ".timer";
  // "replace" lets this stop job displace a conflicting one already queued.
  GVariant* r = Call(kSystemd, kSystemdPath, kSystemdManager, "StopUnit",
                     gio->g_variant_new("(ss)", timer.c_str(), "replace"), "(o)", why);
  if (r) {
    gio->g_variant_unref(r);
    return true;
  }
  // Elapsed timers unload themselves: stopping one that is gone is what we wanted anyway.
  if (why.find("NoSuchUnit") != std::string::npos || why.find("not loaded") != std::string::npos)
    return true;
  // `why` still holds the text from the failed call. It is also filled when a missing unit is
  // accepted above, so it means something only on false.
  return false;
}

void EmitLauncherCount(const std::string& desktopId, int count) {
  if (!bus) return;
  const std::string uri = "application://" + desktopId + ".desktop";
  GVariantBuilder props;
  gio->g_variant_builder_init(&props, VariantType("a{sv}"));
  // The count is boxed explicitly as 64-bit, the type this interface uses. A count of 3 sends 3
  // and visible; 0 sends 0 and hidden, which clears the badge.
  gio->g_variant_builder_add(&props, "{sv}", "count", gio->g_variant_new_int64(count));
  gio->g_variant_builder_add(&props, "{sv}", "count-visible",
                             gio->g_variant_new_boolean(count > 0));
  GError* err = nullptr;
  // The null destination broadcasts the signal to whoever listens. No reply is awaited, so a
  // failure here is a local one.
  if (!gio->g_dbus_connection_emit_signal(
          bus, nullptr, "/org/brimble/LauncherEntry", "com.canonical.Unity.LauncherEntry", "Update",
          gio->g_variant_new("(s@a{sv})", uri.c_str(), gio->g_variant_builder_end(&props)), &err))
    Log::Warn("notifications", "launcher count: " + TakeError(err));
}

void CloseNotification(uint32_t notificationId) {
  // Preset for the case without a bus; a failed call overwrites it. The null reply type skips the
  // type check, and even an empty reply is a non-null value to release.
  std::string why = "no session bus";
  GVariant* r = nullptr;
  if (bus)
    r = Call("org.freedesktop.Notifications", "/org/freedesktop/Notifications",
             "org.freedesktop.Notifications", "CloseNotification",
             gio->g_variant_new("(u)", notificationId), nullptr, why);
  if (r)
    gio->g_variant_unref(r);
  else
    Log::Warn("notifications",
              "cannot close notification " + std::to_string(notificationId) + ": " + why);
}

}  // namespace brimble::session

#endif  // __EMSCRIPTEN__
