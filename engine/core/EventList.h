// Callback lists: bindings read from a scene file (a target, one of its bindable methods and an
// optional constant) followed by listeners added by code, invoked together in that order. An empty
// list does nothing. Copies of a tree copy the bindings (retargeted) but never the listeners.
#pragma once
#include <functional>
#include <string>
#include <type_traits>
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
  // A target written "scene:PATH" is looked up in the running scene each time the list fires
  // (Scene::Find), not when the file loads: a level file cannot reach the objects that live
  // beside it (the shared sound player) while it loads, and they may be replaced later.
  std::string scenePath;
  const TypeInfo* sceneType = nullptr;  // the component's type; null for "Object." methods
  int sceneIndex = 0;                   // which component of that type, from 0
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

// One template for both kinds of list: EventList carries nothing, StringEventList a text that
// reaches the listeners and the bindings whose method takes text without a constant.
template <class... Carried>
class CallbackList {
  static_assert(sizeof...(Carried) == 0 ||
                    (sizeof...(Carried) == 1 && (std::is_same_v<Carried, std::string> && ...)),
                "a callback list carries nothing or one text");

 public:
  static constexpr bool kCarriesText = sizeof...(Carried) == 1;
  using Listener = std::function<void(const Carried&...)>;

  std::vector<Binding> bindings;
  void AddListener(Listener f) { listeners_.push_back(std::move(f)); }
  void RemoveAllListeners() { listeners_.clear(); }
  size_t ListenerCount() const { return listeners_.size(); }
  bool Empty() const { return bindings.empty() && listeners_.empty(); }
  void Invoke(const Carried&... value) const {
    // Copies, so that a callback may add or clear listeners of this list safely.
    auto bindingsNow = bindings;
    auto listenersNow = listeners_;
    const Arg arg = ListArg(value...);
    for (const auto& b : bindingsNow) detail::InvokeBinding(b, arg);
    for (const auto& f : listenersNow) f(value...);
  }

 private:
  static Arg ListArg() { return Arg{}; }
  static Arg ListArg(const std::string& text) { return Arg{text}; }
  std::vector<Listener> listeners_;
};

using EventList = CallbackList<>;
using StringEventList = CallbackList<std::string>;

template <class... Carried>
struct FieldTraits<CallbackList<Carried...>> {
  using List = CallbackList<Carried...>;
  static std::string Kind() { return List::kCarriesText ? "StringEventList" : "EventList"; }
  static bool ParseText(std::string_view s, List& out, LoadContext& ctx) {
    if (!Trim(s).empty()) return ctx.Fail("a callback list is written as <Call> elements");
    out.bindings.clear();  // value="" empties the list
    return true;
  }
  static bool ParseNode(const pugi::xml_node& n, List& out, LoadContext& ctx) {
    detail::BindingsScope<List> scope(ctx);
    return detail::ParseBindings(n, out.bindings, List::kCarriesText, ctx);
  }
  static void Copy(const List& src, List& dst, const CopyContext& ctx) {
    dst.bindings = detail::CopyBindings(src.bindings, ctx);
  }
  static std::string Format(const List& v) { return detail::FormatBindings(v.bindings); }
};

}  // namespace brimble
