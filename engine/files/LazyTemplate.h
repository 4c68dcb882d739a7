// LazyTemplate: a reference to a component of a prefab template ("prefab:levels/Level01") that
// reads the file only when the template is first used. A game with a hundred levels names them
// all in its catalogue; parsing them all at start is start time and memory for nothing.
//
// At load only the name is checked (a safe name of a file that exists), so a misspelt entry is
// still an error naming file and line. Errors inside the prefab surface on first use: they are
// logged once, with the prefab's own file and line, and the reference reads as none.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/FieldTraits.h"
#include "engine/core/Handle.h"
#include "engine/core/Stop.h"
#include "engine/core/TypeRegistry.h"
#include "engine/files/Log.h"
#include "engine/files/Resources.h"

namespace brimble {

template <class T>
class LazyTemplate {
 public:
  LazyTemplate() = default;
  LazyTemplate(T* loaded) : ref_(loaded) {}  // NOLINT: a template already in memory (tests, tools)
  explicit LazyTemplate(std::string prefab) : prefab_(std::move(prefab)) {}

  const std::string& Prefab() const { return prefab_; }  // "levels/Level01"; empty if given a T*
  bool IsSet() const { return !prefab_.empty() || ref_.IsSet(); }  // named, loaded or not
  bool IsLoaded() const { return ref_.get() != nullptr; }
  // The template's T, loading the file on first use (again after Resources::ClearCache). Null,
  // with the reason logged once, when the file cannot be read or has no T on its root.
  T* get() const {
    if (T* t = ref_.get()) return t;
    if (prefab_.empty()) return nullptr;
    std::string error;
    SceneObject* root = Resources::Template(prefab_, &error);
    T* t = root ? root->GetComponent<T>() : nullptr;
    if (!t) {
      if (!reported_)
        Log::Error("Resources",
                   "template \"" + prefab_ + "\" cannot be used: " +
                       (root ? "its root has no component of the expected type" : error));
      reported_ = true;
      return nullptr;
    }
    ref_ = t;
    if (onLoad_) onLoad_(*t);
    return t;
  }
  // For a template that must be there: one that cannot be loaded is a checked stop (Stop.h) in
  // every build, naming the template and the type. Callers that can do without use get().
  T* operator->() const {
    T* t = get();
    if (!t)
      Stop("Resources", "template \"" + prefab_ + "\" has no usable " +
                            TypeRegistry::ClassName(typeid(T)) + " (see the log)");
    return t;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return get() != nullptr; }  // loads: use IsSet() to ask cheaply

  // Runs on the template each time it is loaded (at once when it is in memory already), so that
  // what the owner knows of an entry reaches the template without loading the file early.
  void OnLoad(std::function<void(T&)> fn) {
    onLoad_ = std::move(fn);
    if (T* t = ref_.get(); t && onLoad_) onLoad_(*t);
  }

 private:
  std::string prefab_;
  mutable Ref<T> ref_;
  std::function<void(T&)> onLoad_;
  mutable bool reported_ = false;
};

// Written "prefab:levels/Level01", the same as an eager reference to a template, so a scene file
// does not change when a field becomes lazy.
template <class T>
struct FieldTraits<LazyTemplate<T>> {
  static std::string Kind() { return "template<Component>"; }
  static bool ParseText(std::string_view s, LazyTemplate<T>& out, LoadContext& ctx) {
    const std::string_view text = Trim(s);
    out = LazyTemplate<T>();
    if (text.empty()) return true;
    constexpr std::string_view kPrefix = "prefab:";
    if (text.substr(0, kPrefix.size()) != kPrefix)
      return ctx.Fail("\"" + std::string(text) + "\" is not a template: write \"prefab:path\"");
    const std::string name(text.substr(kPrefix.size()));
    if (!Resources::IsSafeName(name) || !Resources::Find(name, {".xml"}))
      return ctx.Fail("prefab \"" + name + "\" cannot be found");
    out = LazyTemplate<T>(name);
    return true;
  }
  static bool ParseNode(const pugi::xml_node& node, LazyTemplate<T>& out, LoadContext& ctx) {
    std::string_view text;
    return NodeValue(node, text, ctx) && ParseText(text, out, ctx);
  }
  // Templates are shared, never part of a copied tree: a copy names the same one.
  static void Copy(const LazyTemplate<T>& src, LazyTemplate<T>& dst, const CopyContext&) {
    dst = src;
  }
  static std::string Format(const LazyTemplate<T>& v) {
    return v.Prefab().empty() ? "" : "prefab:" + v.Prefab();
  }
};

}  // namespace brimble
