// The native-call layer: the class registry, handles, static calls and the string hash map.
#include "engine/platform/plugins/NativeCall.h"

#include "engine/files/Log.h"

namespace brimble::native {

namespace {
using Methods = std::map<std::string, StaticMethod, std::less<>>;

// The transparent comparator lets a string_view be looked up without building a string. Each
// method table sits behind its own pointer, so registering other classes does not move a table
// that a handle points to.
std::map<std::string, std::unique_ptr<Methods>, std::less<>>& Classes() {
  static std::map<std::string, std::unique_ptr<Methods>, std::less<>> classes;
  return classes;
}
int openHandles = 0;
std::vector<std::string> history;
constexpr const char* kModule = "native";
}  // namespace

// The case numbers are positions in the Value variant, so reordering its alternatives means
// reordering these too.
const char* KindName(const Value& v) {
  switch (v.index()) {
    case 0:
      return "text";
    case 1:
      return "int";
    case 2:
      return "float";
    case 3:
      return "bool";
    default:
      return "object";
  }
}

Result NativeObject::Call(std::string_view method, std::string_view signature, const Args& args) {
  const std::string where = className_ + "." + std::string(method);
  if (className_ != kHashMapClass || method != "put" || signature != kPutSignature) {
    Log::Error(kModule, "no method " + where + std::string(signature));
    return {};
  }
  std::string key, value;
  // Both arguments are read before the entries are touched, so a bad value leaves the map
  // unchanged.
  if (!ArgText(args, 0, key, where) || !ArgText(args, 1, value, where)) return {};
  // A linear search keeps insertion order: putting a=1, b=2, a=3 leaves a=3, b=2.
  for (auto& e : entries_)
    if (e.first == key) {
      e.second = std::move(value);
      return {};
    }
  entries_.emplace_back(std::move(key), std::move(value));
  return {};
}

std::shared_ptr<NativeObject> NewObject(std::string_view className) {
  if (className != NativeObject::kHashMapClass) {
    Log::Error(kModule, "no platform class \"" + std::string(className) + "\"");
    return nullptr;
  }
  return std::make_shared<NativeObject>(std::string(className));
}

// For an unknown class methods_ stays null. That marks the handle invalid, makes later calls fail
// with a log line, and keeps it out of the open count.
ClassHandle::ClassHandle(std::string_view qualifiedName) : name_(qualifiedName) {
  auto it = Classes().find(qualifiedName);
  if (it == Classes().end()) {
    Log::Error(kModule, "no plug-in class \"" + name_ + "\"");
    return;
  }
  methods_ = it->second.get();
  ++openHandles;
}

ClassHandle::~ClassHandle() {
  // Mirrors the constructor, which counted only handles that found their class.
  if (methods_) --openHandles;
}

Result ClassHandle::CallStatic(std::string_view method, const Args& args) {
  if (!methods_) {
    Log::Error(kModule, "call of " + std::string(method) + " on missing class \"" + name_ + "\"");
    return {};
  }
  auto it = methods_->find(method);
  if (it == methods_->end()) {
    Log::Error(kModule,
               "class \"" + name_ + "\" has no static method \"" + std::string(method) + "\"");
    return {};
  }
  // Recorded before the call, so a method that goes on to reject its arguments still appears, and
  // calls it makes itself are listed after it.
  history.push_back(name_ + "." + it->first);
  return it->second(args);
}

bool ClassHandle::CallStaticBool(std::string_view method, const Args& args) {
  Result r = CallStatic(method, args);
  if (const bool* b = std::get_if<bool>(&r)) return *b;
  // Only a method that exists is reported here, since CallStatic has already logged a missing
  // class or method.
  if (methods_ && methods_->count(method))
    Log::Error(kModule, name_ + "." + std::string(method) + " gave no bool");
  return false;
}

void RegisterClass(std::string qualifiedName, Methods methods) {
  Classes()[std::move(qualifiedName)] = std::make_unique<Methods>(std::move(methods));
}

bool HasClass(std::string_view qualifiedName) {
  return Classes().count(qualifiedName) != 0;
}
int OpenHandleCount() {
  return openHandles;
}
const std::vector<std::string>& CallHistory() {
  return history;
}
void ClearCallHistory() {
  history.clear();
}

namespace {
// The shared body of the readers below. No conversion takes place: an int given where a float is
// wanted is an error, "should be float, not int". Messages count from 1, so index 1 of a
// one-element list is reported as argument 2 missing. On failure out is left untouched.
template <class T>
bool ArgOf(const Args& a, size_t i, T& out, std::string_view where, const char* kind) {
  if (i >= a.size()) {
    Log::Error(kModule, std::string(where) + ": argument " + std::to_string(i + 1) + " (" + kind +
                            ") is missing");
    return false;
  }
  if (const T* v = std::get_if<T>(&a[i])) {
    out = *v;
    return true;
  }
  Log::Error(kModule, std::string(where) + ": argument " + std::to_string(i + 1) + " should be " +
                          kind + ", not " + KindName(a[i]));
  return false;
}
}  // namespace

bool ArgText(const Args& a, size_t i, std::string& out, std::string_view where) {
  return ArgOf(a, i, out, where, "text");
}
bool ArgInt(const Args& a, size_t i, int& out, std::string_view where) {
  return ArgOf(a, i, out, where, "int");
}
bool ArgFloat(const Args& a, size_t i, float& out, std::string_view where) {
  return ArgOf(a, i, out, where, "float");
}
bool ArgBool(const Args& a, size_t i, bool& out, std::string_view where) {
  return ArgOf(a, i, out, where, "bool");
}
bool ArgObject(const Args& a, size_t i, std::shared_ptr<NativeObject>& out,
               std::string_view where) {
  // A null pointer still counts as the object kind and passes this check, so it needs the separate
  // test below. In that case out has already been set to null.
  if (!ArgOf(a, i, out, where, "object")) return false;
  if (out) return true;
  Log::Error(kModule,
             std::string(where) + ": argument " + std::to_string(i + 1) + " is a null object");
  return false;
}

}  // namespace brimble::native
