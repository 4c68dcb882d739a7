// Wrapped labels break where readers expect: Latin at spaces, Chinese between characters but
// never before closing punctuation or after opening punctuation.
#include <gtest/gtest.h>

#include "engine/ui/LineBreak.h"

namespace brimble {
namespace {

// Every code point 10 px wide: the rules, not the font, decide the breaks.
int Width(std::string_view s) {
  int n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n * 10;
}

struct Case {
  const char* name;
  const char* text;
  int wrap;
  std::vector<std::string> lines;
};

class LineBreak : public ::testing::TestWithParam<Case> {};

TEST_P(LineBreak, BreaksWhereReadersExpect) {
  EXPECT_EQ(BreakLines(GetParam().text, GetParam().wrap, Width), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LineBreak,
    ::testing::Values(
        Case{"LatinAtSpaces",
             "Sharp eyes! You saw what others miss.",
             120,
             {"Sharp eyes!", "You saw what", "others miss."}},
        Case{"ChineseBetweenCharacters",
             "别人看不到的你都看到了",
             50,
             {"别人看不到", "的你都看到", "了"}},
        Case{"CommaNeverStartsALine",
             "眼光真准！别人看不到的，你都看到了。",
             110,
             {"眼光真准！别人看不到", "的，你都看到了。"}},
        Case{"ClosingPunctuationStaysWithItsCharacter",
             "一二三四五，六",
             50,
             {"一二三四", "五，六"}},
        Case{"OpeningQuoteStaysWithTheNextCharacter", "一二三四“五”", 50, {"一二三四", "“五”"}},
        Case{"MixedScripts", "点 OK 按钮", 40, {"点 OK", "按钮"}},
        Case{"ExplicitNewlines", "Level\n第一关", 200, {"Level", "第一关"}},
        Case{"OverlongWordBreaksBetweenLetters", "abcdefgh", 30, {"abc", "def", "gh"}},
        Case{"NoWrap", "one two three", 0, {"one two three"}}, Case{"Empty", "", 100, {""}}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace brimble
