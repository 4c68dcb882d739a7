// A library opened on first use instead of linked. What the first picture does not need (the
// sound mixer with its dozen codecs, the desktop's bus and notification libraries with glib) is
// not mapped, relocated and initialised before the window shows anything; a machine without one
// of them still runs the game, without what that library gives.
//
// Each user declares its functions as a table of pointers (see engine/audio/MixerLibrary.h) and
// binds them here by name; a table is used only when every name was found.
#pragma once
#include <cstring>
#include <string>
#include <string_view>

namespace brimble {

class SharedLibrary {
 public:
  explicit SharedLibrary(std::string soname) : soname_(std::move(soname)) {}
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  // Opens the library on the first call (later calls only answer); false when the loader cannot
  // find it or a name bound since is missing, the reason in Error(). A library made to look
  // missing (PretendMissing) answers false while it does, even when it is open.
  bool Open();
  bool IsOpen() const;  // opened and complete, without trying to open it
  const std::string& Soname() const { return soname_; }
  // "cannot load libX.so.1: <the loader's reason>" or "libX.so.1 lacks f"; "" while usable.
  std::string Error() const;

  // Resolves `name` into `slot` (a function pointer); false, and the library counted unusable,
  // when it is missing. Call after a successful Open().
  template <class Fn>
  bool Bind(const char* name, Fn*& slot) {
    void* p = Find(name);
    std::memcpy(&slot, &p, sizeof p);
    return p != nullptr;
  }

  // For tests: makes a library look absent from this machine (by soname), or present again.
  static void PretendMissing(std::string_view soname, bool missing);

 private:
  void* Find(const char* name);
  std::string soname_;
  void* handle_ = nullptr;
  bool tried_ = false;
  std::string error_;
};

}  // namespace brimble
