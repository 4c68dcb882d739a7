// Small extensions on texts, lists and arrays: number parsing with a format error, conversion to
// enums by member name, and array-to-list copies.
#pragma once
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/FieldTraits.h"

namespace brimble {

// The text is not a number, or names no member of the enum. Callers only pass valid text; the
// loaders that read content files catch it and report where.
struct FormatError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct StringExtend {
  static int ToInt(std::string_view text) {
    int v = 0;
    if (!ParseInt(text, v))
      throw FormatError("\"" + std::string(text) + "\" is not a whole number");
    return v;
  }
  static float ToFloat(std::string_view text) {
    float v = 0;
    if (!ParseFloat(text, v)) throw FormatError("\"" + std::string(text) + "\" is not a number");
    return v;
  }
  static bool ToBool(std::string_view text) {
    bool v = false;
    if (!ParseBool(text, v))
      throw FormatError("\"" + std::string(text) + "\" is not true or false");
    return v;
  }
  // The general conversion: whole numbers and floats are parsed, text is itself.
  template <class T>
  static T ToT(std::string_view text) {
    if constexpr (std::is_same_v<T, std::string>)
      return std::string(text);
    else if constexpr (std::is_same_v<T, int>)
      return ToInt(text);
    else if constexpr (std::is_same_v<T, float>)
      return ToFloat(text);
    else if constexpr (std::is_same_v<T, bool>)
      return ToBool(text);
    else if constexpr (std::is_enum_v<T>)
      return ToEnum<T>(text);
    else
      static_assert(sizeof(T) == 0, "StringExtend::ToT: no conversion to this type");
  }
  // The member of E whose name, declared beside the enum (engine/core/EnumNames.h), is the text.
  template <class E>
  static E ToEnum(std::string_view text) {
    if (const std::optional<E> e = EnumFromName<E>(text)) return *e;
    throw FormatError("\"" + std::string(text) + "\" is no member of the enum");
  }
};

struct ArrayExtend {
  template <class T, size_t N>
  static std::vector<T> ChangeToList(const T (&array)[N]) {
    return std::vector<T>(array, array + N);
  }
  template <class Container>
  static auto ChangeToList(const Container& array) {
    return std::vector<typename Container::value_type>(array.begin(), array.end());
  }
};

}  // namespace brimble
