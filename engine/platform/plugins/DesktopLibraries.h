// GIO (with glib and gobject) and libnotify, opened when reminders first reach for the desktop
// rather than linked: they are about a dozen libraries the first picture does not need, and a
// machine without them keeps reminders in the data folder without delivering them.
#pragma once
#ifndef __EMSCRIPTEN__  // a page has no session bus and no notification server
#include <gio/gio.h>
#include <libnotify/notify.h>

#include <string>

namespace brimble {

// clang-format off
#define BRIMBLE_GIO_FUNCTIONS(X)                                                                \
  X(g_error_free) X(g_object_unref) X(g_object_get) X(g_signal_connect_data)                    \
  X(g_main_loop_new) X(g_main_loop_run) X(g_main_loop_quit) X(g_main_loop_unref)                \
  X(g_timeout_add_seconds) X(g_variant_new) X(g_variant_get) X(g_variant_ref_sink)              \
  X(g_variant_unref) X(g_variant_new_string) X(g_variant_new_uint64) X(g_variant_new_int64)     \
  X(g_variant_new_boolean) X(g_variant_builder_init) X(g_variant_builder_add)                   \
  X(g_variant_builder_end) X(g_dbus_connection_new_for_address_sync)                            \
  X(g_dbus_connection_set_exit_on_close) X(g_dbus_connection_call_sync)                         \
  X(g_dbus_connection_emit_signal) X(g_dbus_connection_flush_sync)                              \
  X(g_dbus_connection_close_sync)

#define BRIMBLE_NOTIFY_FUNCTIONS(X)                                                       \
  X(notify_init) X(notify_uninit) X(notify_notification_new)                              \
  X(notify_notification_set_app_name) X(notify_notification_set_hint_string)              \
  X(notify_notification_set_category) X(notify_notification_add_action)                   \
  X(notify_notification_show)
// clang-format on

#define BRIMBLE_DESKTOP_SLOT(f) decltype(&::f) f = nullptr;
// The functions by their own names: gio->g_variant_new(...).
struct GioLibrary {
  BRIMBLE_GIO_FUNCTIONS(BRIMBLE_DESKTOP_SLOT)
};
struct NotifyLibrary {
  BRIMBLE_NOTIFY_FUNCTIONS(BRIMBLE_DESKTOP_SLOT)
};
#undef BRIMBLE_DESKTOP_SLOT

// Each opened on its first call; nullptr when this machine lacks it, the reason in `why`
// ("cannot load libgio-2.0.so.0: ...").
const GioLibrary* Gio(std::string& why);
const NotifyLibrary* Notify(std::string& why);

// The sonames opened, for tests that make them look missing.
inline constexpr const char* kGioSoname = "libgio-2.0.so.0";
inline constexpr const char* kNotifySoname = "libnotify.so.4";

// G_VARIANT_TYPE without the library's checking call: a variant type is its type string.
inline const GVariantType* VariantType(const char* s) {
  return reinterpret_cast<const GVariantType*>(s);
}

}  // namespace brimble

#endif  // __EMSCRIPTEN__
