/*
 * Opens GIO and libnotify at run time and hands out a table of their functions, or null with a
 * reason. Gio and Notify each keep one static record; Open fills its table after the first
 * successful open and returns the same pointer from then on.
 */
#include "engine/platform/plugins/DesktopLibraries.h"

#ifndef __EMSCRIPTEN__

#include "engine/platform/SharedLibrary.h"

namespace brimble {
namespace {

template <class Table>
struct Loaded {
  explicit Loaded(const char* soname) : so(soname) {}
  SharedLibrary so;
  Table table;
  bool bound = false;
  bool complete = false;
};

// Opens the library and binds the table once; the table only when every name was found.
template <class Table, class BindAll>
const Table* Open(Loaded<Table>& l, std::string& why, BindAll bindAll) {
  if (l.so.Open() && !l.bound) {
    l.bound = true;
    l.complete = bindAll(l.so, l.table);
  }
  if (l.so.IsOpen() && l.complete) return &l.table;
  why = l.so.Error();
  return nullptr;
}

}  // namespace

// Bind stands before `&& all`, so every name is tried even after one was not found.
#define BRIMBLE_DESKTOP_BIND(f) all = so.Bind(#f, t.f) && all;

const GioLibrary* Gio(std::string& why) {
  static Loaded<GioLibrary> l(kGioSoname);
  return Open(l, why, [](SharedLibrary& so, GioLibrary& t) {
    bool all = true;
    BRIMBLE_GIO_FUNCTIONS(BRIMBLE_DESKTOP_BIND)
    return all;
  });
}

const NotifyLibrary* Notify(std::string& why) {
  static Loaded<NotifyLibrary> l(kNotifySoname);
  return Open(l, why, [](SharedLibrary& so, NotifyLibrary& t) {
    bool all = true;
    BRIMBLE_NOTIFY_FUNCTIONS(BRIMBLE_DESKTOP_BIND)
    return all;
  });
}

#undef BRIMBLE_DESKTOP_BIND

}  // namespace brimble

#endif  // __EMSCRIPTEN__
