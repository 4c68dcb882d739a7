/*
 * Keeps the table of component types, found by name or by C++ type, and answers inheritance
 * questions from it. The name map owns each TypeInfo and the type index points at the same heap
 * object, so addresses stay fixed and can be compared and cached. Field and method lookups climb
 * through Base, which finds the nearest registered ancestor at the time of the call. IsA caches
 * that climb, and each Add bumps a version number that makes the cached lists stale.
 */
#include "engine/core/TypeRegistry.h"

#include <cxxabi.h>

#include <algorithm>
#include <cassert>
#include <cstdlib>

#include "engine/core/SceneObject.h"
#include "engine/core/Stop.h"

namespace brimble {

const char* ArgKindName(ArgKind k) {
  switch (k) {
    case ArgKind::None:
      return "none";
    case ArgKind::Bool:
      return "bool";
    case ArgKind::Int:
      return "int";
    case ArgKind::Float:
      return "float";
    case ArgKind::String:
      return "text";
  }
  return "?";
}

// On a bad bool, int or float `out` keeps its old value. None clears `out` even when it then fails
// on text that is not blank. String takes the text untrimmed and cannot fail.
bool ParseArg(ArgKind kind, std::string_view text, Arg& out) {
  switch (kind) {
    case ArgKind::None:
      out = std::monostate{};
      return Trim(text).empty();
    case ArgKind::Bool: {
      bool b;
      if (!ParseBool(text, b)) return false;
      out = b;
      return true;
    }
    case ArgKind::Int: {
      int i;
      if (!ParseInt(text, i)) return false;
      out = i;
      return true;
    }
    case ArgKind::Float: {
      float f;
      if (!ParseFloat(text, f)) return false;
      out = f;
      return true;
    }
    case ArgKind::String:
      out = std::string(text);
      return true;
  }
  return false;
}

const TypeInfo* TypeInfo::Base() const {
  for (const std::type_index& a : ancestors)
    if (const TypeInfo* t = TypeRegistry::Get().Find(a)) return t;
  return nullptr;
}

// A field of a derived type hides a base field of the same name. The pointer aims into the
// `fields` vector, so adding fields to that type later can invalidate it.
const FieldInfo* TypeInfo::FindField(std::string_view n) const {
  for (const TypeInfo* t = this; t; t = t->Base())
    for (const auto& f : t->fields)
      if (f.name == n) return &f;
  return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view n) const {
  for (const TypeInfo* t = this; t; t = t->Base())
    for (const auto& m : t->methods)
      if (m.name == n) return &m;
  return nullptr;
}

std::vector<const FieldInfo*> TypeInfo::AllFields() const {
  std::vector<const TypeInfo*> chain;
  for (const TypeInfo* t = this; t; t = t->Base()) chain.push_back(t);
  std::vector<const FieldInfo*> out;
  // The chain was gathered nearest first, so it is walked backwards: for C over B over A, the
  // fields of A come first and those of C last.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    for (const auto& f : (*it)->fields) out.push_back(&f);
  return out;
}

namespace detail {
unsigned registryVersion = 0;

const TypeInfo* FindRegistered(std::type_index type) {
  return TypeRegistry::Get().Find(type);
}

bool IsA(const TypeInfo& type, const TypeInfo& wanted) {
  if (&type == &wanted) return true;
  // lineageVersion_ starts at ~0u, so the first query differs from the counter and builds the
  // list.
  if (type.lineageVersion_ != registryVersion) {
    type.lineage_.clear();
    for (const TypeInfo* t = type.Base(); t; t = t->Base()) type.lineage_.push_back(t);
    type.lineageVersion_ = registryVersion;
  }
  for (const TypeInfo* t : type.lineage_)
    if (t == &wanted) return true;
  return false;
}
}  // namespace detail

TypeRegistry& TypeRegistry::Get() {
  static TypeRegistry r;
  return r;
}

TypeRegistry::TypeRegistry() {
  objectType_ = std::make_unique<TypeInfo>();
  objectType_->name = "Object";
  // The cast is unchecked, so the target must be a SceneObject. An argument that holds no bool
  // counts as false and deactivates the object. This entry is in neither map, so Find does not
  // return it.
  objectType_->methods.push_back({"SetActive", ArgKind::Bool, [](Entity* e, const Arg& a) {
                                    const bool* b = std::get_if<bool>(&a);
                                    static_cast<SceneObject*>(e)->SetActive(b && *b);
                                  }});
}

const TypeInfo& TypeRegistry::ObjectType() const {
  return *objectType_;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
  std::vector<const TypeInfo*> out;
  for (auto& [n, t] : byName_) out.push_back(t.get());
  // The hash map has no useful order; sorting makes the result repeatable.
  std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->name < b->name; });
  return out;
}

std::string TypeRegistry::ClassName(std::type_index type) {
  int status = 0;
  char* plain = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string out = status == 0 && plain ? plain : type.name();
  // The demangler allocates its result with malloc; on failure `plain` is null, which free
  // accepts.
  std::free(plain);
  return out;
}

// The duplicate check comes before any change, so a stop leaves the table as it was. The new entry
// holds only its name and type; the caller fills in the rest.
TypeInfo& TypeRegistry::Add(std::string name, std::type_index type) {
  // Replacing the entry would free the TypeInfo that the type index and every cached lookup
  // still point at.
  if (auto it = byName_.find(name); it != byName_.end())
    Stop("TypeRegistry", "the name \"" + name + "\" is registered twice: by " +
                             ClassName(it->second->type) + " and by " + ClassName(type));
  auto info = std::make_unique<TypeInfo>();
  info->name = name;
  info->type = type;
  TypeInfo* raw = info.get();
  ++detail::registryVersion;
  byType_[type] = raw;
  byName_[std::move(name)] = std::move(info);
  return *raw;
}

}  // namespace brimble
