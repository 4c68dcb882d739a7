// The browser edition has no session bus: reminders are kept in the data folder (the browser's
// storage) but never handed to a service manager, and the game says so once in its log.
#include "engine/platform/plugins/SessionBus.h"

#ifdef __EMSCRIPTEN__

namespace brimble::session {

std::string BusAddress(const std::string&) {
  return "";
}
bool Connect(const std::string&, std::string& why) {
  why = "a browser page has no session bus";
  return false;
}
void Disconnect() {}
bool Connected() {
  return false;
}
bool HasOwner(const char*) {
  return false;
}
bool StartTimer(const std::string&, const DateTime&, const std::vector<std::string>&,
                std::string& why) {
  why = "a browser page has no service manager";
  return false;
}
bool StopTimer(const std::string&, std::string&) {
  return true;
}
void EmitLauncherCount(const std::string&, int) {}
void CloseNotification(uint32_t) {}

}  // namespace brimble::session

#endif  // __EMSCRIPTEN__
