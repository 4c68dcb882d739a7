// Line breaking for wrapped labels: Latin text breaks at spaces, Chinese and Japanese text between
// characters, but a line never starts with closing punctuation (，。！？) nor ends with opening
// punctuation (（“), as readers of both scripts expect.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace brimble {

// Breaks `text` into lines no wider than `wrap` pixels, as measured by `width` (pixels of a piece
// of text). Explicit '\n' always breaks. A piece that cannot be broken by the rules and is wider
// than `wrap` is broken between characters.
std::vector<std::string> BreakLines(std::string_view text, int wrap,
                                    const std::function<int(std::string_view)>& width);

}  // namespace brimble
