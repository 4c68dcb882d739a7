// The desktop session bus, as the local-notification service needs it: transient systemd user
// timers (the user's service manager), the launcher-entry count docks read as a badge, and
// closing a notification already shown. One private connection; every call is synchronous and
// short, made on the main thread.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Clock.h"

namespace brimble::session {

// The address to connect to: `preferred` when set, else DBUS_SESSION_BUS_ADDRESS, else the
// user's runtime bus socket when it exists; "" when there is no session bus.
std::string BusAddress(const std::string& preferred);
// Opens the connection; false with `why` when there is no bus or nobody answers.
bool Connect(const std::string& address, std::string& why);
void Disconnect();
bool Connected();
bool HasOwner(const char* busName);  // whether some program serves that name

// Starts "<unit>.timer", due at `at` (local time), whose service runs `argv` once. False with
// `why` when the service manager refuses.
bool StartTimer(const std::string& unit, const DateTime& at, const std::vector<std::string>& argv,
                std::string& why);
// Stops "<unit>.timer"; a timer that is already gone is no error.
bool StopTimer(const std::string& unit, std::string& why);

// com.canonical.Unity.LauncherEntry.Update for "application://<desktopId>": the count, shown
// while above 0.
void EmitLauncherCount(const std::string& desktopId, int count);
// org.freedesktop.Notifications.CloseNotification.
void CloseNotification(uint32_t notificationId);

}  // namespace brimble::session
