// The scene-file names of an enum, declared once beside the enum, so that every component with a
// field of that enum (and every script or table that reads one) uses the same words, whichever of
// them happens to be registered or linked:
//
//   enum class LoopType { Restart, Yoyo };
//   template <>
//   struct EnumNames<LoopType> {
//     static constexpr const char* type = "LoopType";
//     static constexpr EnumName<LoopType> names[] = {{"Restart", LoopType::Restart},
//                                                    {"Yoyo", LoopType::Yoyo}};
//   };
//
// An enum used as an editor field without its names does not compile.
#pragma once
#include <optional>
#include <string_view>
#include <type_traits>

namespace brimble {

template <class E>
struct EnumName {
  const char* name;
  E value;
};

template <class E>
struct EnumNames {};  // specialise beside the enum, as above

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
  { EnumNames<E>::type } -> std::convertible_to<const char*>;
  EnumNames<E>::names[0].name;
};

template <NamedEnum E>
std::optional<E> EnumFromName(std::string_view name) {
  for (const auto& n : EnumNames<E>::names)
    if (name == n.name) return n.value;
  return std::nullopt;
}

template <NamedEnum E>
const char* EnumNameOf(E value) {  // null for a value without a name
  for (const auto& n : EnumNames<E>::names)
    if (n.value == value) return n.name;
  return nullptr;
}

}  // namespace brimble
