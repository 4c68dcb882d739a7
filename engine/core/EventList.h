// Callback lists: bindings read from a scene file (a target, one of its bindable methods and an
// optional constant) followed by listeners added by code, invoked together in that order. An empty
// list does nothing. Copies of a tree copy the bindings (retargeted) but never the listeners.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/FieldTraits.h"
#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"

namespace brimble {

struct Binding {
  Ref<Entity> target;  // a component, or a scene object for "Object." methods
  const MethodInfo* method = nullptr;
  Arg constant;             // the typed-in argument, if the method takes one
  bool useListArg = false;  // takes the value the list carries instead (text lists)
};

namespace detail {
void InvokeBinding(const Binding& b, const Arg& listArg);
bool ParseBindings(const pugi::xml_node& node, std::vector<Binding>& out, bool listCarriesText,
                   LoadContext& ctx);
std::vector<Binding> CopyBindings(const std::vector<Binding>& src, const CopyContext& ctx);
std::string FormatBindings(const std::vector<Binding>& b);
// Points the slot of a callback-list field at its bindings, for the resolvers ParseBindings defers.
template <class List>
struct BindingsScope {
  LoadContext& ctx;
  std::function<void*(Component&)> saved;
  explicit BindingsScope(LoadContext& c) : ctx(c), saved(c.slot.address) {
    if (saved)
      ctx.slot.address = [outer = saved](Component& comp) -> void* {
        auto* list = static_cast<List*>(outer(comp));
        return list ? static_cast<void*>(&list->bindings) : nullptr;
      };
  }
  ~BindingsScope() { ctx.slot.address = saved; }
};
}  // namespace detail

class EventList {
 public:
  std::vector<Binding> bindings;
  void AddListener(std::function<void()> f) { listeners_.push_back(std::move(f)); }
  void RemoveAllListeners() { listeners_.clear(); }
  size_t ListenerCount() const { return listeners_.size(); }
  bool Empty() const { return bindings.empty() && listeners_.empty(); }
  void Invoke() const {
    // Copies, so that a callback may add or clear listeners of this list safely.
    auto bindingsNow = bindings;
    auto listenersNow = listeners_;
    for (const auto& b : bindingsNow) detail::InvokeBinding(b, Arg{});
    for (const auto& f : listenersNow) f();
  }

 private:
  std::vector<std::function<void()>> listeners_;
};

class StringEventList {
 public:
  std::vector<Binding> bindings;
  void AddListener(std::function<void(const std::string&)> f) {
    listeners_.push_back(std::move(f));
  }
  void RemoveAllListeners() { listeners_.clear(); }
  size_t ListenerCount() const { return listeners_.size(); }
  bool Empty() const { return bindings.empty() && listeners_.empty(); }
  void Invoke(const std::string& value) const {
    auto bindingsNow = bindings;
    auto listenersNow = listeners_;
    const Arg arg{value};
    for (const auto& b : bindingsNow) detail::InvokeBinding(b, arg);
    for (const auto& f : listenersNow) f(value);
  }

 private:
  std::vector<std::function<void(const std::string&)>> listeners_;
};

template <>
struct FieldTraits<EventList> {
  static std::string Kind() { return "EventList"; }
  static bool ParseText(std::string_view s, EventList& out, LoadContext& ctx) {
    if (!Trim(s).empty()) return ctx.Fail("a callback list is written as <Call> elements");
    out.bindings.clear();  // value="" empties the list
    return true;
  }
  static bool ParseNode(const pugi::xml_node& n, EventList& out, LoadContext& ctx) {
    detail::BindingsScope<EventList> scope(ctx);
    return detail::ParseBindings(n, out.bindings, false, ctx);
  }
  static void Copy(const EventList& src, EventList& dst, const CopyContext& ctx) {
    dst.bindings = detail::CopyBindings(src.bindings, ctx);
  }
  static std::string Format(const EventList& v) { return detail::FormatBindings(v.bindings); }
};
template <>
struct FieldTraits<StringEventList> {
  static std::string Kind() { return "StringEventList"; }
  static bool ParseText(std::string_view s, StringEventList& out, LoadContext& ctx) {
    if (!Trim(s).empty()) return ctx.Fail("a callback list is written as <Call> elements");
    out.bindings.clear();  // value="" empties the list
    return true;
  }
  static bool ParseNode(const pugi::xml_node& n, StringEventList& out, LoadContext& ctx) {
    detail::BindingsScope<StringEventList> scope(ctx);
    return detail::ParseBindings(n, out.bindings, true, ctx);
  }
  static void Copy(const StringEventList& src, StringEventList& dst, const CopyContext& ctx) {
    dst.bindings = detail::CopyBindings(src.bindings, ctx);
  }
  static std::string Format(const StringEventList& v) { return detail::FormatBindings(v.bindings); }
};

}  // namespace brimble
