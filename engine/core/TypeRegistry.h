// The type registry: each component type registers once, next to its class, with its name, its
// editor fields and its bindable methods, through member pointers. The scene loader, copying,
// list bindings and named messages all run off this table.
//
// The base type is never written in the registration: it comes from the class, which names it
// through Extends (engine/core/Component.h). Every class between the component and Component
// does the same; a class that derives plainly stops the build at its registration.
//
//   class Mover : public Extends<Mover, ObjectBaseBehaviour> { ... };      // Mover.h
//
//   namespace { const brimble::TypeRegistration<Mover> reg("Mover", [](auto& t) {  // Mover.cpp
//     t.Field("speed", &Mover::speed)
//      .Method("_Move", &Mover::_Move);
//   }); }
//
// The registry's base of a type is its nearest registered ancestor, so a class in the chain with
// nothing to register (a template base, a marker class) is skipped, and its fields are
// registered on the classes that use it.
//
// Field kinds: bool, int, float, text, Vec2, Vec3, Color, Sprite, AudioClip, TextAsset, enums,
// Ref<SceneObject>, Ref<SomeComponent>, EventList, StringEventList and std::vector of any of the
// value kinds (std::vector<bool> included). An enum field needs the enum's names declared beside
// the enum, once, for every component that uses it (engine/core/EnumNames.h):
//
//   enum class TAG { Null, TAG1 };
//   template <> struct EnumNames<TAG> {
//     static constexpr const char* type = "TAG";
//     static constexpr EnumName<TAG> names[] = {{"Null", TAG::Null}, {"TAG1", TAG::TAG1}};
//   };
//
// A reference names "path#Type:N" for the N-th of several components of a type on one object.
//
// [SECTION] arguments  [SECTION] fields and methods  [SECTION] registry  [SECTION] builder
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldTraits.h"

namespace brimble {

//-----------------------------------------------------------------------------
// [SECTION] arguments
//-----------------------------------------------------------------------------
// The constant typed into a binding, or the one value a list carries.
using Arg = std::variant<std::monostate, bool, int, float, std::string>;
enum class ArgKind { None, Bool, Int, Float, String };
const char* ArgKindName(ArgKind k);
bool ParseArg(ArgKind kind, std::string_view text, Arg& out);  // false on a bad literal

//-----------------------------------------------------------------------------
// [SECTION] fields and methods
//-----------------------------------------------------------------------------
struct MethodInfo {
  std::string name;
  ArgKind kind = ArgKind::None;
  std::function<void(Entity*, const Arg&)> invoke;  // target is the owning component or object
};

struct FieldInfo {
  std::string name;
  std::string kind;  // a readable kind name: "int", "list<Vec2>", "ref<Object>" ...
  std::function<bool(Component*, std::string_view, LoadContext&)> parseText;
  std::function<bool(Component*, const pugi::xml_node&, LoadContext&)> parseNode;
  std::function<void(const Component*, Component*, const CopyContext&)> copy;
  std::function<std::string(const Component*)> format;
  std::vector<std::string> choices;        // the names an enum field (or list of them) takes
  std::type_index refType = typeid(void);  // the component type a reference field points to
};

struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::vector<std::type_index> ancestors;  // the C++ bases up to Component, nearest first
  std::function<std::unique_ptr<Component>()> create;  // empty for abstract bases

  std::vector<FieldInfo> fields;    // own fields, in registration order
  std::vector<MethodInfo> methods;  // own methods

  const TypeInfo* Base() const;  // nearest registered ancestor, null at the root of the chain
  const FieldInfo* FindField(std::string_view n) const;    // own first, then up the bases
  const MethodInfo* FindMethod(std::string_view n) const;  // own first, then up the bases
  std::vector<const FieldInfo*> AllFields() const;         // base fields first
  // The one answer to "is it a": this type or a registered type derived from `other`. Lookups by
  // class (GetComponent, ComponentAs), by name (scene files' "#Type") and by entry all ask it.
  bool IsA(const TypeInfo& other) const { return detail::IsA(*this, other); }

 private:
  friend bool detail::IsA(const TypeInfo&, const TypeInfo&);
  // The registered ancestors, nearest first, as of registry version `lineageVersion_`.
  mutable std::vector<const TypeInfo*> lineage_;
  mutable unsigned lineageVersion_ = ~0u;
};

//-----------------------------------------------------------------------------
// [SECTION] registry
//-----------------------------------------------------------------------------
class TypeRegistry {
 public:
  static TypeRegistry& Get();
  const TypeInfo* Find(std::string_view name) const;
  const TypeInfo* Find(std::type_index type) const;
  std::vector<const TypeInfo*> All() const;  // sorted by name
  // A name registered twice is a programmer error in every build: a checked stop (Stop.h) naming
  // both classes, with the first registration kept.
  TypeInfo& Add(std::string name, std::type_index type);
  static std::string ClassName(std::type_index type);  // the C++ name, demangled
  // The pseudo-type "Object": methods a binding may call on a scene object itself (SetActive).
  const TypeInfo& ObjectType() const;

 private:
  TypeRegistry();
  std::unordered_map<std::string, std::unique_ptr<TypeInfo>> byName_;
  std::unordered_map<std::type_index, TypeInfo*> byType_;
  std::unique_ptr<TypeInfo> objectType_;
};

//-----------------------------------------------------------------------------
// [SECTION] builder
//-----------------------------------------------------------------------------
namespace detail {
template <class A>
constexpr ArgKind KindOf() {
  using D = std::decay_t<A>;
  if constexpr (std::is_same_v<D, bool>)
    return ArgKind::Bool;
  else if constexpr (std::is_same_v<D, int>)
    return ArgKind::Int;
  else if constexpr (std::is_same_v<D, float>)
    return ArgKind::Float;
  else {
    static_assert(std::is_same_v<D, std::string>, "bindable methods take bool, int, float or text");
    return ArgKind::String;
  }
}

// Reading a field (again) replaces whatever its earlier reading left pending, and points the
// resolvers it defers at the field through the component's handle.
struct FieldScope {
  LoadContext& ctx;
  LoadContext::Slot saved;
  FieldScope(LoadContext& c, Component* owner, const std::string& field,
             std::function<void*(Component&)> address)
      : ctx(c), saved(std::move(c.slot)) {
    ctx.DropPending(owner, field);
    ctx.slot = {owner, field, std::move(address)};
  }
  ~FieldScope() { ctx.slot = std::move(saved); }
};

// Walks Super from T up to Component, checking at each step that the class names its own base.
template <class T>
struct AncestorChain {
  static_assert(std::is_same_v<typename T::Self, T>,
                "a registered component and each class above it derive through "
                "brimble::Extends<Class, Base>");
  static_assert(std::is_base_of_v<typename T::Super, T>);
  static void Append(std::vector<std::type_index>& out) {
    using S = typename T::Super;
    if constexpr (!std::is_same_v<S, Component>) {
      out.push_back(typeid(S));
      AncestorChain<S>::Append(out);
    }
  }
};
}  // namespace detail

// Whether copying a tree copies a property (an alias of other fields is copied through those).
enum class PropertyCopy { Yes, No };

// Registration runs once, at start, for every component type: its code is marked cold, so the
// compiler keeps it small and the linker puts all of it together away from the code that runs
// every frame, instead of a page of it in every component's file (each of those pages stayed
// resident for the whole run). The functions the fields are read and copied through are
// lambdas of their own and keep their normal optimisation.
template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class C, class V>
  [[gnu::cold]] TypeBuilder& Field(const char* name, V C::*member) {
    static_assert(std::is_base_of_v<C, T>);
    FieldInfo f;
    f.name = name;
    f.kind = FieldTraits<V>::Kind();
    if constexpr (requires { FieldTraits<V>::Choices(); }) f.choices = FieldTraits<V>::Choices();
    if constexpr (requires { FieldTraits<V>::RefType(); }) f.refType = FieldTraits<V>::RefType();
    f.parseText = [member, field = std::string(name)](Component* c, std::string_view text,
                                                      LoadContext& ctx) {
      detail::FieldScope scope(ctx, c, field, [member](Component& comp) -> void* {
        return &(static_cast<T&>(comp).*member);
      });
      return FieldTraits<V>::ParseText(text, static_cast<T*>(c)->*member, ctx);
    };
    f.parseNode = [member, field = std::string(name)](Component* c, const pugi::xml_node& node,
                                                      LoadContext& ctx) {
      detail::FieldScope scope(ctx, c, field, [member](Component& comp) -> void* {
        return &(static_cast<T&>(comp).*member);
      });
      return FieldTraits<V>::ParseNode(node, static_cast<T*>(c)->*member, ctx);
    };
    f.copy = [member](const Component* src, Component* dst, const CopyContext& ctx) {
      FieldTraits<V>::Copy(static_cast<const T*>(src)->*member, static_cast<T*>(dst)->*member, ctx);
    };
    f.format = [member](const Component* c) {
      return FieldTraits<V>::Format(static_cast<const T*>(c)->*member);
    };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  // A property: a value read and written through the class's getter and setter under a field
  // name, for state the class keeps current itself (an anchored position over the transform).
  // Loading, copying and printing go through the two; a property holds no references.
  template <class G, class S, class V, class W>
  [[gnu::cold]] TypeBuilder& Property(const char* name, V (G::*get)() const, void (S::*set)(W),
                        PropertyCopy copied = PropertyCopy::Yes) {
    static_assert(std::is_base_of_v<G, T> && std::is_base_of_v<S, T>);
    using D = std::decay_t<V>;
    static_assert(std::is_same_v<D, std::decay_t<W>>, "a property's getter and setter agree");
    static_assert(
        !requires { FieldTraits<D>::RefType(); }, "a property holds no references");
    FieldInfo f;
    f.name = name;
    f.kind = FieldTraits<D>::Kind();
    if constexpr (requires { FieldTraits<D>::Choices(); }) f.choices = FieldTraits<D>::Choices();
    auto parse = [get, set, field = std::string(name)](Component* c, LoadContext& ctx,
                                                       const auto& read) {
      detail::FieldScope scope(ctx, c, field, nullptr);
      T* t = static_cast<T*>(c);
      D v = (t->*get)();
      if (!read(v)) return false;
      (t->*set)(v);
      return true;
    };
    f.parseText = [parse](Component* c, std::string_view text, LoadContext& ctx) {
      return parse(c, ctx, [&](D& v) { return FieldTraits<D>::ParseText(text, v, ctx); });
    };
    f.parseNode = [parse](Component* c, const pugi::xml_node& node, LoadContext& ctx) {
      return parse(c, ctx, [&](D& v) { return FieldTraits<D>::ParseNode(node, v, ctx); });
    };
    if (copied == PropertyCopy::Yes)
      f.copy = [get, set](const Component* src, Component* dst, const CopyContext& ctx) {
        D v = (static_cast<T*>(dst)->*get)();
        FieldTraits<D>::Copy((static_cast<const T*>(src)->*get)(), v, ctx);
        (static_cast<T*>(dst)->*set)(v);
      };
    else
      f.copy = [](const Component*, Component*, const CopyContext&) {};
    f.format = [get](const Component* c) {
      return FieldTraits<D>::Format((static_cast<const T*>(c)->*get)());
    };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  template <class C>
  [[gnu::cold]] TypeBuilder& Method(const char* name, void (C::*method)()) {
    static_assert(std::is_base_of_v<C, T>);
    info_.methods.push_back({name, ArgKind::None,
                             [method](Entity* e, const Arg&) { (static_cast<T*>(e)->*method)(); }});
    return *this;
  }

  template <class C, class A>
  [[gnu::cold]] TypeBuilder& Method(const char* name, void (C::*method)(A)) {
    static_assert(std::is_base_of_v<C, T>);
    using D = std::decay_t<A>;
    info_.methods.push_back({name, detail::KindOf<A>(), [method](Entity* e, const Arg& a) {
                               const D* v = std::get_if<D>(&a);
                               (static_cast<T*>(e)->*method)(v ? *v : D{});
                             }});
    return *this;
  }

 private:
  TypeInfo& info_;
};

template <class T>
struct TypeRegistration {
  template <class F>
  [[gnu::cold]] TypeRegistration(const char* name, F&& describe) {
    static_assert(std::is_base_of_v<Component, T>);
    TypeInfo& info = TypeRegistry::Get().Add(name, typeid(T));
    detail::AncestorChain<T>::Append(info.ancestors);
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
      info.create = [] { return std::unique_ptr<Component>(new T()); };
    TypeBuilder<T> b(info);
    describe(b);
  }
};

}  // namespace brimble
