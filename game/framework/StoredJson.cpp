// Stored JSON read with a depth limit and shown in short.
#include "game/framework/StoredJson.h"

namespace brimble {

namespace {
constexpr size_t kShown = 40;

// The deepest nesting of brackets in `text`, outside strings; stops counting past `limit`.
int Depth(std::string_view text, int limit) {
  int depth = 0, deepest = 0;
  bool inString = false, escaped = false;
  for (char c : text) {
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > deepest && (deepest = depth) > limit) return deepest;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return deepest;
}

// Writes `v` into `out` until it holds more than kShown characters. Each level adds at least a
// bracket, so the recursion ends within kShown levels whatever the value's depth.
void ShowInto(const nlohmann::json& v, std::string& out) {
  if (out.size() > kShown) return;
  if (v.is_array()) {
    out += '[';
    bool first = true;
    for (const auto& e : v) {
      if (out.size() > kShown) return;
      if (!first) out += ',';
      first = false;
      ShowInto(e, out);
    }
    out += ']';
  } else if (v.is_object()) {
    out += '{';
    bool first = true;
    for (const auto& [key, e] : v.items()) {
      if (out.size() > kShown) return;
      if (!first) out += ',';
      first = false;
      out += nlohmann::json(key.substr(0, kShown))
                 .dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
      out += ':';
      ShowInto(e, out);
    }
    out += '}';
  } else if (v.is_string()) {
    out += nlohmann::json(v.get_ref<const std::string&>().substr(0, kShown + 1))
               .dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
  } else {
    out += v.dump();
  }
}
}  // namespace

bool ParseStoredJson(std::string_view text, nlohmann::json& out, std::string& error) {
  if (Depth(text, kMaxStoredDepth) > kMaxStoredDepth) {
    error = "nested deeper than " + std::to_string(kMaxStoredDepth);
    return false;
  }
  out = nlohmann::json::parse(text, nullptr, false);
  if (out.is_discarded()) {
    error = "not JSON";
    return false;
  }
  return true;
}

std::string ShownJson(const nlohmann::json& v) {
  std::string s;
  ShowInto(v, s);
  if (s.size() > kShown) s = s.substr(0, kShown - 3) + "...";
  return s;
}

}  // namespace brimble
