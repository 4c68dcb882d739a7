// Line breaking for wrapped labels: Latin text breaks at spaces, Chinese text between words (a
// dictionary's word boundaries where the desktop has one, ICU's; between characters otherwise),
// a particle (了、的、啦…) stays with the word before it, a line never starts with closing
// punctuation (，。！？) nor ends with opening punctuation (（“), and a text that needs several
// lines has them balanced, so that the last holds more than a lone character or word.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace brimble {

// Breaks `text` into lines no wider than `wrap` pixels, as measured by `width` (pixels of a piece
// of text), as few as fit and then as even as they can be at that count. Explicit '\n' always
// breaks. A piece that cannot be broken by the rules and is wider than `wrap` is broken between
// characters.
std::vector<std::string> BreakLines(std::string_view text, int wrap,
                                    const std::function<int(std::string_view)>& width);

}  // namespace brimble
