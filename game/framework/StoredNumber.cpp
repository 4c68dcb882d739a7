// Reading a stored whole number of whatever kind the store happens to hold.
#include "game/framework/StoredNumber.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <variant>

#include "engine/files/Log.h"
#include "engine/files/SettingsStore.h"

namespace brimble {

namespace {

// What a log line shows of a stored text: short, and without bytes that would break the line.
std::string Shown(std::string_view text) {
  std::string out;
  for (char c : text.substr(0, 40)) out += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
  return "\"" + out + (text.size() > 40 ? "...\"" : "\"");
}

}  // namespace

int StoredInt(std::string_view module, std::string_view key, int def, int lo, int hi) {
  const SettingsStore::Value* v = SettingsStore::Get().Find(key);
  if (!v) return def;
  const std::string name = "the stored \"" + std::string(key) + "\" ";
  const auto fallBack = [&](const std::string& what) {
    Log::Warn(module, name + what + "; taken as " + std::to_string(def));
    return def;
  };
  long long value = 0;
  std::string kind;  // empty while the value is an int, as the game writes it
  if (const int* i = std::get_if<int>(v)) {
    value = *i;
  } else if (const float* f = std::get_if<float>(v)) {
    // Past ±2^31 a float holds only whole numbers beyond the range; NaN and infinities none.
    if (!std::isfinite(*f) || std::fabs(*f) >= 2147483648.f)
      return fallBack("is the float " + std::to_string(*f) + ", no whole number an int holds");
    value = static_cast<long long>(*f);
    kind = "the float " + std::to_string(*f);
  } else {
    const std::string& text = std::get<std::string>(*v);
    const char* end = text.data() + text.size();
    const auto [at, ec] = std::from_chars(text.data(), end, value);
    if (ec == std::errc::invalid_argument || at != end || text.empty())
      return fallBack("is the text " + Shown(text) + ", not a whole number");
    if (ec != std::errc{} || value < std::numeric_limits<int>::min() ||
        value > std::numeric_limits<int>::max())
      return fallBack("is the text " + Shown(text) + ", past the int range");
    kind = "the text " + Shown(text);
  }
  if (value < lo || value > hi)
    return fallBack("is " + (kind.empty() ? std::to_string(value) : kind) + ", outside " +
                    std::to_string(lo) + ".." + std::to_string(hi));
  if (!kind.empty())
    Log::Warn(module, name + "is " + kind + ", not an integer; taken as " + std::to_string(value));
  return static_cast<int>(value);
}

}  // namespace brimble
