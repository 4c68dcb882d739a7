// Floats to and from text; see the header for why there are two routes.
#include "engine/core/FloatText.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace brimble {

#if defined(__cpp_lib_to_chars) || !defined(_LIBCPP_VERSION)
bool FloatFromText(std::string_view s, float& out) {
  float v = 0;
  const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc() || p != s.data() + s.size()) return false;
  out = v;
  return true;
}

std::string FloatToText(float f) {
  char buf[32];
  const auto [p, ec] = std::to_chars(buf, buf + sizeof buf, f);
  return ec == std::errc() ? std::string(buf, p) : std::to_string(f);
}
#else
bool FloatFromText(std::string_view s, float& out) {
  // strtof skips leading blanks and accepts hex and "inf"; from_chars (the other route) does not.
  if (s.empty() || s.size() > 64 || s.front() == ' ' || s.front() == '+') return false;
  for (char c : s)
    if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == 'e' || c == 'E' || c == '+'))
      return false;
  char buf[65];
  s.copy(buf, s.size());
  buf[s.size()] = '\0';
  char* end = nullptr;
  errno = 0;
  const float v = std::strtof(buf, &end);
  if (end != buf + s.size() || errno == ERANGE) return false;
  out = v;
  return true;
}

std::string FloatToText(float f) {
  char buf[32];
  for (int precision = 1; precision <= 9; ++precision) {
    std::snprintf(buf, sizeof buf, "%.*g", precision, static_cast<double>(f));
    if (std::strtof(buf, nullptr) == f) break;
  }
  return buf;
}
#endif

}  // namespace brimble
