#include "engine/ui/LineBreak.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>

#ifdef BRIMBLE_HAVE_ICU
#include <unicode/brkiter.h>
#include <unicode/utext.h>
#endif

namespace brimble {
namespace {

// One code point of UTF-8 text: its value and its byte length.
char32_t Decode(std::string_view s, size_t i, size_t& len) {
  const auto b = static_cast<unsigned char>(s[i]);
  // A sequence cut off by the end of the text reads its missing bytes as 0, and `len` may then
  // reach past the end. Callers rely on their `i < size()` test and on substr clamping.
  const auto cont = [&](size_t k) {
    return i + k < s.size() ? static_cast<char32_t>(static_cast<unsigned char>(s[i + k]) & 0x3F)
                            : 0;
  };
  if (b < 0x80) return len = 1, b;
  if ((b >> 5) == 0x6) return len = 2, ((b & 0x1F) << 6) | cont(1);
  if ((b >> 4) == 0xE) return len = 3, ((b & 0x0F) << 12) | (cont(1) << 6) | cont(2);
  if ((b >> 3) == 0x1E)
    return len = 4, ((b & 0x07) << 18) | (cont(1) << 12) | (cont(2) << 6) | cont(3);
  return len = 1, b;  // a stray byte: keep it as it is
}

bool IsWide(char32_t c) {  // scripts written without spaces between words
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
         (c >= 0x3000 && c <= 0x303F);
}
bool IsClosing(char32_t c) {
  static constexpr std::u32string_view kClosing = U"，。！？、；：）」』】》〉”’…·%,.!?;:)]}";
  return kClosing.find(c) != std::u32string_view::npos;
}
bool IsOpening(char32_t c) {
  static constexpr std::u32string_view kOpening = U"（「『【《〈“‘([{";
  return kOpening.find(c) != std::u32string_view::npos;
}

// Particles and suffixes that belong to the word before them: a line never starts with one.
bool IsBound(char32_t c) {
  static constexpr std::u32string_view kBound = U"了的得着过吗呢吧啦呀哦么嘛啊哒呗们";
  return kBound.find(c) != std::u32string_view::npos;
}

// Byte offsets in `text` where a word begins, from ICU's dictionary for Chinese; empty where
// there is no dictionary (then every wide character is a word of its own).
std::vector<size_t> WordStarts(std::string_view text) {
  std::vector<size_t> out;
#ifdef BRIMBLE_HAVE_ICU
  // Made once, when a Chinese text first needs more than one line: the dictionary costs a few
  // milliseconds to open.
  static std::unique_ptr<icu::BreakIterator> words = [] {
    UErrorCode e = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> it(
        icu::BreakIterator::createWordInstance(icu::Locale::getChinese(), e));
    return U_FAILURE(e) ? nullptr : std::move(it);
  }();
  if (!words) return out;
  UErrorCode e = U_ZERO_ERROR;
  UText* ut = utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &e);
  if (U_SUCCESS(e)) {
    words->setText(ut, e);
    for (int32_t p = words->first(); p != icu::BreakIterator::DONE; p = words->next())
      out.push_back(static_cast<size_t>(p));
    words->setText(icu::UnicodeString());  // let go of the text before it is closed
  }
  utext_close(ut);
#else
  (void)text;
#endif
  return out;
}

// Pieces that stay together on a line: a word with its trailing spaces, or one Chinese word (one
// character without a dictionary) with the particles and punctuation glued to it.
std::vector<std::string_view> Pieces(std::string_view line) {
  std::vector<std::string_view> out;
  bool wide = false;
  for (size_t i = 0, len = 0; i < line.size() && !wide; i += len) wide = IsWide(Decode(line, i, len));
  const std::vector<size_t> starts = wide ? WordStarts(line) : std::vector<size_t>{};
  const auto wordStart = [&](size_t i) {
    return starts.empty() || std::binary_search(starts.begin(), starts.end(), i);
  };
  size_t start = 0;
  char32_t prev = 0;
  for (size_t i = 0, len = 0; i < line.size(); i += len) {
    const char32_t c = Decode(line, i, len);
    bool breakBefore = false;
    if (i > 0 && !IsClosing(c) && !IsOpening(prev)) {
      if (prev == U' ' && c != U' ')
        breakBefore = true;
      else if (c != U' ' && (IsWide(c) || IsWide(prev)))
        breakBefore = !(IsWide(c) && IsWide(prev)) || (wordStart(i) && !IsBound(c));
    }
    if (breakBefore) {
      out.push_back(line.substr(start, i - start));
      start = i;
    }
    prev = c;
  }
  if (start < line.size()) out.push_back(line.substr(start));
  return out;
}

std::string_view TrimSpaces(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  return s;
}

// Fills lines greedily up to `wrap` pixels; false when some piece had to be cut between its
// characters because it is wider than a line on its own.
bool Greedy(const std::vector<std::string_view>& pieces, int wrap,
            const std::function<int(std::string_view)>& width, std::vector<std::string>& out) {
  bool whole = true;
  std::string line;
  const auto flush = [&] {
    out.emplace_back(TrimSpaces(line));
    line.clear();
  };
  for (std::string_view piece : pieces) {
    std::string candidate = line + std::string(piece);
    if (width(TrimSpaces(candidate)) <= wrap) {
      line = std::move(candidate);
      continue;
    }
    if (!TrimSpaces(line).empty()) flush();
    if (width(TrimSpaces(piece)) <= wrap) {
      line = std::string(TrimSpaces(piece).empty() ? std::string_view{} : piece);
      continue;
    }
    // Wider than a whole line on its own: break it between characters.
    whole = false;
    for (size_t i = 0, len = 0; i < piece.size(); i += len) {
      Decode(piece, i, len);
      std::string next = line + std::string(piece.substr(i, len));
      if (!line.empty() && width(TrimSpaces(next)) > wrap) {
        flush();
        next = std::string(piece.substr(i, len));
      }
      line = std::move(next);
    }
  }
  flush();
  return whole;
}

// Ends a clause: a two-line text reads best broken after one.
bool EndsClause(std::string_view piece) {
  piece = TrimSpaces(piece);
  if (piece.empty()) return false;
  size_t last = 0, len = 0;
  for (size_t i = 0; i < piece.size(); i += len) {
    Decode(piece, i, len);
    last = i;
  }
  static constexpr std::u32string_view kEnds = U"，。！？、；：,.!?;:";
  return kEnds.find(Decode(piece, last, len)) != std::u32string_view::npos;
}

// Two balanced lines: moves the break to the end of a clause when both lines still fit and the
// shorter keeps at least half the longer's width ("第40关，/ 密码40：恭喜通关！", not "第40关，密码 /
// 40：…"); of several such breaks, the most even.
void PreferPunctuation(const std::vector<std::string_view>& pieces, int wrap,
                       const std::function<int(std::string_view)>& width,
                       std::vector<std::string>& lines) {
  int best = -1;
  std::string first, second;
  for (size_t cut = 1; cut < pieces.size(); ++cut) {
    if (!EndsClause(pieces[cut - 1])) continue;
    std::string a, b;
    for (size_t i = 0; i < pieces.size(); ++i) (i < cut ? a : b) += std::string(pieces[i]);
    const int wa = width(TrimSpaces(a)), wb = width(TrimSpaces(b));
    if (wa > wrap || wb > wrap || 2 * std::min(wa, wb) < std::max(wa, wb)) continue;
    if (best < 0 || std::abs(wa - wb) < best) {
      best = std::abs(wa - wb);
      first = std::string(TrimSpaces(a));
      second = std::string(TrimSpaces(b));
    }
  }
  if (best >= 0) lines = {first, second};
}

void BreakParagraph(std::string_view para, int wrap,
                    const std::function<int(std::string_view)>& width,
                    std::vector<std::string>& out) {
  const std::vector<std::string_view> pieces = Pieces(para);
  std::vector<std::string> lines;
  if (!Greedy(pieces, wrap, width, lines) || lines.size() < 2) {
    out.insert(out.end(), lines.begin(), lines.end());
    return;
  }
  // As many lines, as even as they go: the narrowest width that still needs no more of them.
  // Greedy filling at that width leaves the last line as full as the others can make it, so a
  // lone character or word only stays alone where the text allows nothing else.
  int lo = 1, hi = wrap;
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    std::vector<std::string> trial;
    if (Greedy(pieces, mid, width, trial) && trial.size() <= lines.size())
      hi = mid;
    else
      lo = mid + 1;
  }
  lines.clear();
  Greedy(pieces, lo, width, lines);
  if (lines.size() == 2) PreferPunctuation(pieces, wrap, width, lines);
  out.insert(out.end(), lines.begin(), lines.end());
}

}  // namespace

std::vector<std::string> BreakLines(std::string_view text, int wrap,
                                    const std::function<int(std::string_view)>& width) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    const size_t nl = text.find('\n', start);
    const std::string_view para =
        text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    if (wrap <= 0)
      out.emplace_back(para);
    else
      BreakParagraph(para, wrap, width, out);
    // Tested after the paragraph is added: "a\n" yields "a" and an empty line, and empty text
    // yields one empty line.
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  return out;
}

}  // namespace brimble
