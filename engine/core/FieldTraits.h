// How each kind of editor field is read from a scene file, copied with a tree and printed.
// A field may be written as an attribute (text form) or as a child element (element form, for
// lists and callback lists). References are resolved after the whole file is read.
//
// [SECTION] contexts  [SECTION] scalars  [SECTION] vectors and colours  [SECTION] enums
// [SECTION] assets  [SECTION] references  [SECTION] lists
#pragma once
#include <charconv>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"

namespace pugi {
class xml_node;
}

namespace brimble {

//-----------------------------------------------------------------------------
// [SECTION] contexts
//-----------------------------------------------------------------------------
// What a field parser may ask of the loader. Set errors with Fail(); the loader adds the file
// and line.
struct LoadContext {
  SceneObject* object = nullptr;    // the object whose element is being read
  SceneObject* fileRoot = nullptr;  // root of the current prefab file ("/" in paths)
  // In a scene file "/" is the scene's top level: "/Name/Child" starts at a top-level object.
  const std::vector<SceneObject*>* topLevel = nullptr;
  std::string error;
  std::string file;  // file being read, for messages
  int line = 0;      // line of the element being read
  struct Deferred {
    std::string file;
    int line;
    SceneObject* fileRoot;
    const std::vector<SceneObject*>* topLevel;
    std::function<bool(LoadContext&)> resolve;
    const Component* owner = nullptr;  // the component and field it writes into, if any
    std::string field;
  };
  std::vector<Deferred> deferred;  // run after the whole tree is read

  // Where the value being read lives. A resolver runs after the whole file is read, and by then
  // an override may have read the field again; so it never keeps an address, but finds the value
  // again through the component's handle and the path to it (the field, then the item). The
  // registry's field readers set this; a value read outside a component keeps its address.
  struct Slot {
    Ref<Component> owner;
    std::string field;
    std::function<void*(Component&)> address;  // null when the value sits in no component
  };
  Slot slot;
  template <class V>
  std::function<V*()> Locate(V& out) const {
    if (!slot.address) return [p = &out] { return p; };
    return [owner = slot.owner, address = slot.address]() -> V* {
      Component* c = owner.get();
      return c ? static_cast<V*>(address(*c)) : nullptr;
    };
  }
  // Narrows the slot to item `i` of the list (of type L) it points at, for the scope's life.
  template <class L>
  struct ItemScope {
    LoadContext& ctx;
    std::function<void*(Component&)> saved;
    ItemScope(LoadContext& c, size_t i) : ctx(c), saved(c.slot.address) {
      if (saved)
        ctx.slot.address = [outer = saved, i](Component& comp) -> void* {
          auto* list = static_cast<L*>(outer(comp));
          return list && i < list->size() ? static_cast<void*>(&(*list)[i]) : nullptr;
        };
    }
    ~ItemScope() { ctx.slot.address = saved; }
  };
  // Drops what is still pending for a field that is being read again (an override).
  void DropPending(const Component* owner, std::string_view field);
  // Loads a prefab file as a shared detached template ("levels/Level01"); null and error on
  // failure.
  std::function<SceneObject*(const std::string& path, std::string& error)> loadPrefab;
  // Whether a content file exists for a sprite ("art/x") or a clip ("sounds/x").
  std::function<bool(const std::string& path, const char* kind)> assetExists;
  std::function<std::shared_ptr<const std::string>(const std::string& path)> loadText;
  std::function<int(const pugi::xml_node&)> lineOf;  // line of a node in the file being read

  bool Fail(std::string message) {
    if (error.empty()) error = std::move(message);
    return false;
  }
  void Defer(std::function<bool(LoadContext&)> resolve) {
    deferred.push_back(
        {file, line, fileRoot, topLevel, std::move(resolve), slot.owner.get(), slot.field});
  }
  // Resolves a reference text to an object: "", ".", "Child/Grand", "../Sibling", "/From/Root",
  // "prefab:levels/Level01". Returns false with an error when it names nothing.
  bool ResolveObject(std::string_view path, SceneObject* from, SceneObject*& out);
};

// Maps entities of the original tree to their copies while a tree is copied.
struct CopyContext {
  std::unordered_map<const Entity*, Entity*> map;
  Entity* Map(Entity* e) const {
    auto it = map.find(e);
    return it == map.end() ? e : it->second;
  }
};

std::string_view Trim(std::string_view s);
std::vector<std::string_view> SplitList(std::string_view s, char sep);

template <class V, class Enable = void>
struct FieldTraits;  // no default: an unsupported field type fails to compile at registration

// Text form is the whole story for most kinds; the element form reads a "value" attribute.
bool NodeValue(const pugi::xml_node& node, std::string_view& out, LoadContext& ctx);
// The values of <Item value="..."/> children, with their lines. A stray child is an error.
bool NodeItems(const pugi::xml_node& node, LoadContext& ctx,
               std::vector<std::pair<std::string_view, int>>& out);
void SetLine(LoadContext& ctx, int line);

template <class V>
struct TextTraits {
  static bool ParseNode(const pugi::xml_node& node, V& out, LoadContext& ctx) {
    std::string_view text;
    return NodeValue(node, text, ctx) && FieldTraits<V>::ParseText(text, out, ctx);
  }
  static void Copy(const V& src, V& dst, const CopyContext&) { dst = src; }
};

//-----------------------------------------------------------------------------
// [SECTION] scalars
//-----------------------------------------------------------------------------
bool ParseBool(std::string_view s, bool& out);
bool ParseInt(std::string_view s, int& out);
bool ParseFloat(std::string_view s, float& out);
std::string FormatFloat(float f);

template <>
struct FieldTraits<bool> : TextTraits<bool> {
  static std::string Kind() { return "bool"; }
  static bool ParseText(std::string_view s, bool& out, LoadContext& ctx) {
    return ParseBool(s, out) || ctx.Fail("bad bool \"" + std::string(s) + "\"");
  }
  static std::string Format(bool v) { return v ? "true" : "false"; }
};
template <>
struct FieldTraits<int> : TextTraits<int> {
  static std::string Kind() { return "int"; }
  static bool ParseText(std::string_view s, int& out, LoadContext& ctx) {
    return ParseInt(s, out) || ctx.Fail("bad number \"" + std::string(s) + "\"");
  }
  static std::string Format(int v) { return std::to_string(v); }
};
template <>
struct FieldTraits<float> : TextTraits<float> {
  static std::string Kind() { return "float"; }
  static bool ParseText(std::string_view s, float& out, LoadContext& ctx) {
    return ParseFloat(s, out) || ctx.Fail("bad number \"" + std::string(s) + "\"");
  }
  static std::string Format(float v) { return FormatFloat(v); }
};
template <>
struct FieldTraits<std::string> : TextTraits<std::string> {
  static std::string Kind() { return "text"; }
  static bool ParseText(std::string_view s, std::string& out, LoadContext&) {
    out = std::string(s);
    return true;
  }
  static std::string Format(const std::string& v) { return v; }
};

//-----------------------------------------------------------------------------
// [SECTION] vectors and colours
//-----------------------------------------------------------------------------
bool ParseVec2(std::string_view s, Vec2& out);
bool ParseVec3(std::string_view s, Vec3& out);    // "x,y" gives z 0
bool ParseColor(std::string_view s, Color& out);  // "#rrggbb", "#rrggbbaa" or "r,g,b[,a]" in 0..1

template <>
struct FieldTraits<Vec2> : TextTraits<Vec2> {
  static std::string Kind() { return "Vec2"; }
  static bool ParseText(std::string_view s, Vec2& out, LoadContext& ctx) {
    return ParseVec2(s, out) || ctx.Fail("bad vector \"" + std::string(s) + "\"");
  }
  static std::string Format(Vec2 v) { return FormatFloat(v.x) + "," + FormatFloat(v.y); }
};
template <>
struct FieldTraits<Vec3> : TextTraits<Vec3> {
  static std::string Kind() { return "Vec3"; }
  static bool ParseText(std::string_view s, Vec3& out, LoadContext& ctx) {
    return ParseVec3(s, out) || ctx.Fail("bad vector \"" + std::string(s) + "\"");
  }
  static std::string Format(Vec3 v) {
    return FormatFloat(v.x) + "," + FormatFloat(v.y) + "," + FormatFloat(v.z);
  }
};
template <>
struct FieldTraits<Color> : TextTraits<Color> {
  static std::string Kind() { return "Color"; }
  static bool ParseText(std::string_view s, Color& out, LoadContext& ctx) {
    return ParseColor(s, out) || ctx.Fail("bad colour \"" + std::string(s) + "\"");
  }
  static std::string Format(Color c);
};

//-----------------------------------------------------------------------------
// [SECTION] enums
//-----------------------------------------------------------------------------
// Enums are written by name, with the names declared beside the enum (engine/core/EnumNames.h).
template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> : TextTraits<E> {
  static_assert(NamedEnum<E>,
                "an enum field needs its names: specialise EnumNames beside the enum "
                "(engine/core/EnumNames.h)");
  static std::string Kind() { return EnumNames<E>::type; }
  static bool ParseText(std::string_view s, E& out, LoadContext& ctx) {
    if (const std::optional<E> e = EnumFromName<E>(Trim(s))) {
      out = *e;
      return true;
    }
    return ctx.Fail("unknown " + Kind() + " name \"" + std::string(Trim(s)) + "\"");
  }
  static std::string Format(E v) {
    const char* n = EnumNameOf(v);
    return n ? n : std::to_string(static_cast<long long>(v));
  }
  static std::vector<std::string> Choices() {
    std::vector<std::string> out;
    for (const auto& n : EnumNames<E>::names) out.emplace_back(n.name);
    return out;
  }
};

//-----------------------------------------------------------------------------
// [SECTION] assets
//-----------------------------------------------------------------------------
template <>
struct FieldTraits<Sprite> : TextTraits<Sprite> {
  static std::string Kind() { return "Sprite"; }
  static bool ParseText(std::string_view s, Sprite& out, LoadContext& ctx) {
    s = Trim(s);
    if (!s.empty() && ctx.assetExists && !ctx.assetExists(std::string(s), "sprite"))
      return ctx.Fail("no picture named \"" + std::string(s) + "\"");
    out.path = std::string(s);
    return true;
  }
  static std::string Format(const Sprite& v) { return v.path; }
};
template <>
struct FieldTraits<AudioClip> : TextTraits<AudioClip> {
  static std::string Kind() { return "AudioClip"; }
  static bool ParseText(std::string_view s, AudioClip& out, LoadContext& ctx) {
    s = Trim(s);
    if (!s.empty() && ctx.assetExists && !ctx.assetExists(std::string(s), "clip"))
      return ctx.Fail("no sound named \"" + std::string(s) + "\"");
    out.path = std::string(s);
    return true;
  }
  static std::string Format(const AudioClip& v) { return v.path; }
};
template <>
struct FieldTraits<TextAsset> : TextTraits<TextAsset> {
  static std::string Kind() { return "TextAsset"; }
  static bool ParseText(std::string_view s, TextAsset& out, LoadContext& ctx) {
    out.path = std::string(Trim(s));
    if (out.path.empty()) return true;
    if (ctx.loadText) out.text = ctx.loadText(out.path);
    return out.text != nullptr || ctx.Fail("no text file named \"" + out.path + "\"");
  }
  static std::string Format(const TextAsset& v) { return v.path; }
};

//-----------------------------------------------------------------------------
// [SECTION] references
//-----------------------------------------------------------------------------
// "path" names an object; "path#Type" a component on it; "path#Type:N" the N-th (from 0) of the
// components of that type on it, for objects that carry two of a kind. For a component field
// without "#Type" the first component of the field's type on the object is taken. <Call
// method="Type:N.m"> and <Set component="Type:N"> take the same index.
bool SplitRef(std::string_view text, std::string_view& path, std::string_view& type);
bool ComponentMatchesName(const Component* c, std::string_view typeName);
// Splits "Type" or "Type:N"; false when N is not a whole number from 0.
bool SplitComponentIndex(std::string_view named, std::string_view& type, int& index);
// The index-th component on `o` that `match` accepts; null if there are fewer (then `count` holds
// how many there are).
Component* NthComponent(const SceneObject& o, int index,
                        const std::function<bool(const Component&)>& match, int& count);
// "" for the first component of its type on its object, ":N" for a later one.
std::string ComponentIndexSuffix(const Component& c);
// "has no Type", or "has no Type at index 3 (it has 2)", for messages.
std::string MissingComponentText(std::string_view type, int index, int count);

template <>
struct FieldTraits<Ref<SceneObject>> : TextTraits<Ref<SceneObject>> {
  static std::string Kind() { return "ref<Object>"; }
  static bool ParseText(std::string_view s, Ref<SceneObject>& out, LoadContext& ctx) {
    std::string path(Trim(s));
    if (path.empty()) return true;
    SceneObject* from = ctx.object;
    ctx.Defer([at = ctx.Locate(out), path, from](LoadContext& c) {
      SceneObject* o = nullptr;
      if (!c.ResolveObject(path, from, o)) return false;
      if (Ref<SceneObject>* p = at()) *p = o;
      return true;
    });
    return true;
  }
  static void Copy(const Ref<SceneObject>& src, Ref<SceneObject>& dst, const CopyContext& ctx) {
    SceneObject* o = src.get();
    dst = o ? static_cast<SceneObject*>(ctx.Map(o)) : nullptr;
  }
  static std::string Format(const Ref<SceneObject>& v) { return v ? v->Path() : ""; }
};

template <class T>
struct FieldTraits<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static std::string Kind() { return "ref<Component>"; }
  static std::type_index RefType() { return typeid(T); }
  static bool ParseText(std::string_view s, Ref<T>& out, LoadContext& ctx) {
    std::string text(Trim(s));
    if (text.empty()) return true;
    SceneObject* from = ctx.object;
    ctx.Defer([at = ctx.Locate(out), text, from](LoadContext& c) {
      std::string_view path, named, type;
      SplitRef(text, path, named);
      int index = 0;
      if (!SplitComponentIndex(named, type, index))
        return c.Fail("bad component index in \"" + text + "\"");
      SceneObject* o = nullptr;
      if (!c.ResolveObject(path, from, o)) return false;
      int count = 0;
      Component* found = NthComponent(
          *o, index,
          [type](const Component& comp) {
            return ComponentAs<T>(const_cast<Component*>(&comp)) &&
                   (type.empty() || ComponentMatchesName(&comp, type));
          },
          count);
      if (found) {
        if (Ref<T>* p = at()) *p = static_cast<T*>(found);
        return true;
      }
      return c.Fail("\"" + text + "\" " +
                    MissingComponentText(
                        type.empty() ? "component of the field's type"
                                     : "component of the field's type named " + std::string(type),
                        index, count));
    });
    return true;
  }
  static bool ParseNode(const pugi::xml_node& node, Ref<T>& out, LoadContext& ctx) {
    std::string_view text;
    return NodeValue(node, text, ctx) && ParseText(text, out, ctx);
  }
  static void Copy(const Ref<T>& src, Ref<T>& dst, const CopyContext& ctx) {
    T* p = src.get();
    dst = p ? static_cast<T*>(ctx.Map(p)) : nullptr;
  }
  static std::string Format(const Ref<T>& v) {
    return v ? v->Object()->Path() + "#" + v->TypeName() + ComponentIndexSuffix(*v) : "";
  }
};

//-----------------------------------------------------------------------------
// [SECTION] lists
//-----------------------------------------------------------------------------
// Text form: items separated by ';'. Element form: <field><Item value="..."/>...</field>.
// Items are read in place, as deferred references point into the list; bools, which a
// std::vector packs into bits, are read into a plain bool first.
template <class V>
struct FieldTraits<std::vector<V>> {
  static std::string Kind() { return "list<" + FieldTraits<V>::Kind() + ">"; }
  static bool ParseText(std::string_view s, std::vector<V>& out, LoadContext& ctx) {
    out.clear();
    if (Trim(s).empty()) return true;
    auto items = SplitList(s, ';');
    out.resize(items.size());
    for (size_t i = 0; i < items.size(); ++i)
      if (!ParseItem(items[i], out, i, ctx)) return false;
    return true;
  }
  static bool ParseNode(const pugi::xml_node& node, std::vector<V>& out, LoadContext& ctx) {
    std::vector<std::pair<std::string_view, int>> items;
    if (!NodeItems(node, ctx, items)) return false;
    out.clear();
    out.resize(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
      SetLine(ctx, items[i].second);
      if (!ParseItem(items[i].first, out, i, ctx)) return false;
    }
    return true;
  }
  static void Copy(const std::vector<V>& src, std::vector<V>& dst, const CopyContext& ctx) {
    if constexpr (std::is_same_v<V, bool>) {
      dst = src;
    } else {
      dst.clear();
      dst.resize(src.size());
      for (size_t i = 0; i < src.size(); ++i) FieldTraits<V>::Copy(src[i], dst[i], ctx);
    }
  }
  static std::string Format(const std::vector<V>& v) {
    std::string s;
    for (size_t i = 0; i < v.size(); ++i)
      s += (i ? ";" : "") + FieldTraits<V>::Format(static_cast<V>(v[i]));
    return s;
  }
  static std::vector<std::string> Choices() requires requires { FieldTraits<V>::Choices(); }
  { return FieldTraits<V>::Choices(); }
  static std::type_index RefType() requires requires { FieldTraits<V>::RefType(); }
  { return FieldTraits<V>::RefType(); }

 private:
  static bool ParseItem(std::string_view text, std::vector<V>& out, size_t i, LoadContext& ctx) {
    if constexpr (std::is_same_v<V, bool>) {
      bool b = false;
      if (!FieldTraits<bool>::ParseText(text, b, ctx)) return false;
      out[i] = b;
      return true;
    } else {
      LoadContext::ItemScope<std::vector<V>> item(ctx, i);
      return FieldTraits<V>::ParseText(text, out[i], ctx);
    }
  }
};

}  // namespace brimble
