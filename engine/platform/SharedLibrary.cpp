/*
 * Loads a library with dlopen at most once and looks names up in it with dlsym. The first failure
 * of either kind stays in error_ and makes the library count as unusable from then on. A
 * process-wide list of sonames can override that answer without touching the handle.
 */
#include "engine/platform/SharedLibrary.h"

#include <dlfcn.h>

#include <algorithm>
#include <vector>

namespace brimble {
namespace {

std::vector<std::string>& Pretended() {
  static std::vector<std::string> names;
  return names;
}

bool Pretending(const std::string& soname) {
  const auto& names = Pretended();
  return !names.empty() && std::find(names.begin(), names.end(), soname) != names.end();
}

}  // namespace

bool SharedLibrary::Open() {
  if (Pretending(soname_)) return false;
  // A failed load is not tried again; a pretended absence returns before this, so it does not use
  // up the one attempt.
  if (!tried_) {
    tried_ = true;
    // Its own symbols stay out of the global scope: nothing else is meant to bind to them.
    handle_ = dlopen(soname_.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) error_ = "cannot load " + soname_ + ": " + dlerror();
  }
  return handle_ && error_.empty();
}

bool SharedLibrary::IsOpen() const {
  return handle_ && error_.empty() && !Pretending(soname_);
}

std::string SharedLibrary::Error() const {
  if (Pretending(soname_)) return "cannot load " + soname_ + ": not on this machine";
  return error_;
}

void* SharedLibrary::Find(const char* name) {
  if (!handle_) return nullptr;
  void* p = dlsym(handle_, name);
  if (!p && error_.empty()) error_ = soname_ + " lacks " + name;
  return p;
}

void SharedLibrary::PretendMissing(std::string_view soname, bool missing) {
  auto& names = Pretended();
  // Erasing first keeps a name from being listed twice.
  std::erase(names, std::string(soname));
  if (missing) names.emplace_back(soname);
}

}  // namespace brimble
