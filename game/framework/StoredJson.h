// StoredJson: reading a JSON text the game keeps in the settings store (the level list, the shop
// list). Such a text comes from outside, so it is refused when it nests deeper than any list the
// game writes, and a bad part of it is shown in a log line without being written out whole.
#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace brimble {

// The game's lists nest four deep; anything past this is not one of them. Parsing is iterative,
// but writing a value out (and the checks that walk it) recurse, one frame per level.
inline constexpr int kMaxStoredDepth = 32;

// Parses `text` into `out`. False with `error` set ("not JSON", "nested deeper than 32") when it
// cannot be read; the depth is checked on the text before anything is built.
bool ParseStoredJson(std::string_view text, nlohmann::json& out, std::string& error);

// At most about 40 characters of `v` as JSON, for a log line: written out only as far as shown,
// so a huge or deep value costs no more than a small one, and never a raw control byte.
std::string ShownJson(const nlohmann::json& v);

}  // namespace brimble
