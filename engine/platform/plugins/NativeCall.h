// The native-call layer between the game's plug-in bridges and the plug-ins themselves. A
// plug-in registers its classes under qualified names with their static methods; a bridge opens
// a handle on a class by name and calls a method by name with text, int, float, bool and
// string-map arguments, getting back a bool or nothing. Unknown classes and methods, and calls
// with the wrong arguments, are logged errors, never crashes.
//
// [SECTION] values  [SECTION] objects  [SECTION] classes  [SECTION] registry
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace brimble::native {

//-----------------------------------------------------------------------------
// [SECTION] values
//-----------------------------------------------------------------------------
class NativeObject;
// One argument: a platform string, int, float, bool, or an object (a string map).
using Value = std::variant<std::string, int, float, bool, std::shared_ptr<NativeObject>>;
using Args = std::vector<Value>;
// A call's result: nothing, or a bool.
using Result = std::variant<std::monostate, bool>;

const char* KindName(const Value& v);  // "text", "int", "float", "bool", "object"

//-----------------------------------------------------------------------------
// [SECTION] objects
//-----------------------------------------------------------------------------
// The platform's string-to-string hash map. It keeps its pairs in insertion order, so a plug-in
// that records them (analytics) writes them in the order the game added them.
class NativeObject {
 public:
  static constexpr const char* kHashMapClass = "java.util.HashMap";
  // The one instance method the game uses: put(key, value) with that exact signature; a key put
  // twice keeps its first place and takes the new value. The result (the old value) is unused.
  static constexpr const char* kPutSignature =
      "(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;";

  explicit NativeObject(std::string className) : className_(std::move(className)) {}
  const std::string& ClassName() const { return className_; }
  // Calls an instance method by name and signature. Unknown ones are logged errors.
  Result Call(std::string_view method, std::string_view signature, const Args& args);
  const std::vector<std::pair<std::string, std::string>>& Entries() const { return entries_; }

 private:
  std::string className_;
  std::vector<std::pair<std::string, std::string>> entries_;
};

// Creates an object of a platform class; only the string hash map exists. Null (logged) otherwise.
std::shared_ptr<NativeObject> NewObject(std::string_view className);

//-----------------------------------------------------------------------------
// [SECTION] classes
//-----------------------------------------------------------------------------
using StaticMethod = std::function<Result(const Args&)>;

// A handle on a plug-in class, opened by qualified name and released when it goes out of scope.
class ClassHandle {
 public:
  explicit ClassHandle(std::string_view qualifiedName);  // logs an error for an unknown class
  ~ClassHandle();
  ClassHandle(const ClassHandle&) = delete;
  ClassHandle& operator=(const ClassHandle&) = delete;
  bool Valid() const { return methods_ != nullptr; }
  // Calls a static method. Unknown class or method: logged, nothing happens, no result.
  Result CallStatic(std::string_view method, const Args& args = {});
  // The same, reading a bool result; false when the call failed or gave no bool.
  bool CallStaticBool(std::string_view method, const Args& args = {});

 private:
  std::string name_;
  const std::map<std::string, StaticMethod, std::less<>>* methods_ = nullptr;
};

//-----------------------------------------------------------------------------
// [SECTION] registry
//-----------------------------------------------------------------------------
// Registers (or replaces) a plug-in class and its static methods.
void RegisterClass(std::string qualifiedName,
                   std::map<std::string, StaticMethod, std::less<>> methods);
bool HasClass(std::string_view qualifiedName);
int OpenHandleCount();  // handles currently open, for leak checks
// Every static call that reached a plug-in method, as "Class.method", oldest first; for tests and
// the automation's report of what the game asked of the platform.
const std::vector<std::string>& CallHistory();
void ClearCallHistory();

// Helpers for plug-in methods: read argument i as a kind, logging a clear error naming the class,
// method and position when it is missing or of another kind.
bool ArgText(const Args& a, size_t i, std::string& out, std::string_view where);
bool ArgInt(const Args& a, size_t i, int& out, std::string_view where);
bool ArgFloat(const Args& a, size_t i, float& out, std::string_view where);
bool ArgBool(const Args& a, size_t i, bool& out, std::string_view where);
bool ArgObject(const Args& a, size_t i, std::shared_ptr<NativeObject>& out, std::string_view where);

}  // namespace brimble::native
