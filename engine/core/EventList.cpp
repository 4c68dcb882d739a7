/*
 * Turns <Call> elements into bindings and fires them. ParseBindings checks type, method and
 * argument while the file is read, but hands the search for the target to a deferred resolver.
 * Targets that begin with "scene:" skip the resolver: their path is stored, and InvokeBinding
 * looks it up at each call. CopyBindings points the targets of a copied list at whatever the copy
 * context maps them to.
 */
#include "engine/core/EventList.h"

#include <pugixml.hpp>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/files/Log.h"

namespace brimble {
namespace detail {
namespace {

constexpr std::string_view kScenePrefix = "scene:";

// The live target of a "scene:" binding, or null with one warning line naming what is missing.
Entity* FindSceneTarget(const Binding& b) {
  SceneObject* o = Scene::Get().Find(b.scenePath);
  if (!o) {
    Log::Line("EventList: warning: no active object \"" + b.scenePath + "\" in the scene for \"" +
              b.method->name + "\"");
    return nullptr;
  }
  // No type means an "Object." method, whose target is the scene object itself.
  if (!b.sceneType) return o;
  // NthComponent leaves the number of matches here, so that the warning can tell a wrong index
  // from a component that is missing altogether.
  int count = 0;
  Component* c = NthComponent(
      *o, b.sceneIndex,
      [t = b.sceneType](const Component& comp) { return comp.Type() && comp.Type()->IsA(*t); },
      count);
  if (!c)
    Log::Line("EventList: warning: \"" + o->Path() + "\" " +
              MissingComponentText(b.sceneType->name, b.sceneIndex, count) + " for \"" +
              b.method->name + "\"");
  return c;
}

}  // namespace

// The scene path is tested first, so a binding that has one does not use its target handle. With
// useListArg the method gets the value the list carries, otherwise the constant from the file.
void InvokeBinding(const Binding& b, const Arg& listArg) {
  if (!b.scenePath.empty() && b.method) {
    if (Entity* live = FindSceneTarget(b)) b.method->invoke(live, b.useListArg ? listArg : b.constant);
    return;
  }
  Entity* target = b.target.get();
  if (!target || !b.method) return;  // the target is gone: the binding is silent
  b.method->invoke(target, b.useListArg ? listArg : b.constant);
}

// <Call object="path" method="Type.method" arg="constant"/>
bool ParseBindings(const pugi::xml_node& node, std::vector<Binding>& out, bool listCarriesText,
                   LoadContext& ctx) {
  out.clear();
  std::vector<pugi::xml_node> calls;
  for (pugi::xml_node ch = node.first_child(); ch; ch = ch.next_sibling()) {
    // Comments and text between the elements are skipped, not refused.
    if (ch.type() != pugi::node_element) continue;
    SetLine(ctx, ctx.lineOf ? ctx.lineOf(ch) : 0);
    if (std::string_view(ch.name()) != "Call")
      return ctx.Fail(std::string("unexpected <") + ch.name() +
                      "> in a callback list (use <Call>)");
    for (pugi::xml_attribute a = ch.first_attribute(); a; a = a.next_attribute()) {
      std::string_view n = a.name();
      if (n != "object" && n != "method" && n != "arg")
        return ctx.Fail("unknown attribute \"" + std::string(n) + "\" on <Call>");
    }
    // Only presence is tested here: method="" gets past and fails below on the missing dot.
    if (!ch.attribute("method")) return ctx.Fail("<Call> needs a method attribute");
    calls.push_back(ch);
  }
  // One slot per call, made before any resolver is deferred, so that the reference b stays valid
  // through the loop and the index i, which the resolver captures, names the right slot.
  out.resize(calls.size());
  const auto list = ctx.Locate(out);  // found again when the resolvers run
  for (size_t i = 0; i < calls.size(); ++i) {
    pugi::xml_node ch = calls[i];
    SetLine(ctx, ctx.lineOf ? ctx.lineOf(ch) : 0);
    std::string objectPath = ch.attribute("object").value();
    std::string method = ch.attribute("method").value();
    // Presence is kept apart from the text, so that arg="" counts as an argument given.
    const bool hasArg = static_cast<bool>(ch.attribute("arg"));
    std::string argText = ch.attribute("arg").value();
    // The first dot splits the name: "Door:1.Open" gives type Door, index 1 and method Open.
    size_t dot = method.find('.');
    if (dot == std::string::npos)
      return ctx.Fail("method \"" + method + "\" must be written Type.method");
    std::string_view typeSpec = std::string_view(method).substr(0, dot), typeView;
    int index = 0;
    if (!SplitComponentIndex(typeSpec, typeView, index))
      return ctx.Fail("bad component index in method \"" + method + "\"");
    std::string typeName(typeView), methodName = method.substr(dot + 1);
    const bool isObject = typeName == "Object";
    if (isObject && typeSpec.find(':') != std::string_view::npos)
      return ctx.Fail("\"Object\" takes no component index in method \"" + method + "\"");
    const TypeInfo* type =
        isObject ? &TypeRegistry::Get().ObjectType() : TypeRegistry::Get().Find(typeName);
    if (!type) return ctx.Fail("unknown type \"" + typeName + "\" in method \"" + method + "\"");
    const MethodInfo* mi = type->FindMethod(methodName);
    if (!mi) return ctx.Fail("unknown method \"" + method + "\"");
    Binding& b = out[i];
    b.method = mi;
    // A constant in the file wins over the list's text, which is used just where arg is left out
    // and the method takes a string.
    if (mi->kind != ArgKind::None) {
      if (hasArg) {
        if (!ParseArg(mi->kind, argText, b.constant))
          return ctx.Fail("bad " + std::string(ArgKindName(mi->kind)) + " argument \"" + argText +
                          "\" for \"" + method + "\"");
      } else if (listCarriesText && mi->kind == ArgKind::String) {
        b.useListArg = true;
      } else {
        return ctx.Fail("method \"" + method + "\" needs an arg");
      }
    } else if (hasArg) {
      return ctx.Fail("method \"" + method + "\" takes no arg");
    }
    // Nothing is looked up for such a target at load, so a wrong path shows up as a warning when
    // the list fires, not as a load error.
    if (objectPath.rfind(kScenePrefix, 0) == 0) {
      b.scenePath = objectPath.substr(kScenePrefix.size());
      if (b.scenePath.empty()) return ctx.Fail("\"scene:\" needs a path for \"" + method + "\"");
      b.sceneType = isObject ? nullptr : type;
      b.sceneIndex = index;
      continue;
    }
    // Captured now, as ctx.object may have changed by the time the resolver runs. A <Call> without
    // an object attribute has an empty path, which resolves to this object.
    SceneObject* from = ctx.object;
    ctx.Defer([list, i, objectPath, from, type, index, isObject, method](LoadContext& c) {
      SceneObject* o = nullptr;
      if (!c.ResolveObject(objectPath, from, o)) return false;
      // The path is resolved before the list is looked for, so a bad reference still fails when
      // the list is gone; only the write is skipped.
      std::vector<Binding>* bindings = list();
      Binding* bound = bindings && i < bindings->size() ? &(*bindings)[i] : nullptr;
      if (isObject) {
        if (bound) bound->target = static_cast<Entity*>(o);
        return true;
      }
      int count = 0;
      Component* found = NthComponent(
          *o, index,
          [type](const Component& comp) { return comp.Type() && comp.Type()->IsA(*type); }, count);
      if (found) {
        if (bound) bound->target = static_cast<Entity*>(found);
        return true;
      }
      return c.Fail("\"" + o->Path() + "\" " + MissingComponentText(type->name, index, count) +
                    " for \"" + method + "\"");
    });
  }
  return true;
}

// The whole binding is copied first, so method, argument and scene path carry over and just the
// handle is mapped. A target that is gone becomes null, which leaves the copied binding silent.
std::vector<Binding> CopyBindings(const std::vector<Binding>& src, const CopyContext& ctx) {
  std::vector<Binding> out = src;
  for (auto& b : out) {
    Entity* e = b.target.get();
    b.target = e ? ctx.Map(e) : nullptr;
  }
  return out;
}

// Gives method names alone, such as "Open;Play", with ? for a binding without a method; targets
// and arguments are left out.
std::string FormatBindings(const std::vector<Binding>& bs) {
  std::string s;
  for (const auto& b : bs) {
    if (!s.empty()) s += ";";
    s += b.method ? b.method->name : "?";
  }
  return s;
}

}  // namespace detail
}  // namespace brimble
