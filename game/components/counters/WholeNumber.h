// Reading a number display or an input: a whole number in 32 bits, written in plain decimal with
// an optional minus sign. Anything else (empty, letters, spaces, out of range) is no number.
#pragma once
#include <charconv>
#include <optional>
#include <string_view>

namespace brimble {

inline std::optional<int> ParseWholeNumber(std::string_view s) {
  int v = 0;
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, v);
  if (s.empty() || ec != std::errc() || p != end) return std::nullopt;
  return v;
}

}  // namespace brimble
