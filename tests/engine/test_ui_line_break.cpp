// Wrapped labels break where readers expect: Latin at spaces, Chinese between words (never
// inside one such as 鼻子, never before a particle), never before closing punctuation or after
// opening punctuation; a text of several lines has them balanced, so no line ends the text with
// a lone character or word. The texts are the game's own (assets/Resources/Xml), at the widths
// of the labels that show them.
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

// The hint rows hold about 12 Chinese characters (24 Latin ones) a line, the victory card about
// 11 (22); in this measure that is 120 and 110 pixels, or 240 and 220 for Latin text.
constexpr int kHintZh = 120, kVictoryZh = 110, kHintEn = 240;

struct Case {
  const char* name;
  const char* text;
  int wrap;
  std::vector<std::string> lines;
};

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += (out.empty() ? "" : " / ") + l;
  return out;
}

class LineBreak : public ::testing::TestWithParam<Case> {};

TEST_P(LineBreak, BreaksWhereReadersExpect) {
  const auto got = BreakLines(GetParam().text, GetParam().wrap, Width);
  EXPECT_EQ(got, GetParam().lines) << "got:  " << Joined(got)
                                   << "\nwant: " << Joined(GetParam().lines);
  if (GetParam().wrap > 0) {
    for (const auto& line : got) EXPECT_LE(Width(line), GetParam().wrap) << line;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, LineBreak,
    ::testing::Values(
        // What players met: a lone character on the last line, and a word cut in two.
        Case{"HintNoLoneCharacterAfterTheLastComma",
             "太阳就在题目里，点那两个字。",
             kHintZh,
             {"太阳就在题目里，", "点那两个字。"}},
        Case{"VictoryNoLoneWordAtTheEnd",
             "原来太阳一直写在题目里！",
             kVictoryZh,
             {"原来太阳一直", "写在题目里！"}},
        Case{"HintParticleStaysWithItsWord",
             "灯笼只有被按住的时候才会亮。",
             kHintZh,
             {"灯笼只有被按住的", "时候才会亮。"}},
        Case{"VictoryKeepsTheNoseWhole",
             "嘟嘟！红球跑到小丑鼻子上啦！",
             kVictoryZh,
             {"嘟嘟！红球跑到", "小丑鼻子上啦！"}},
        Case{"VictoryCommaStaysOnItsLine",
             "眼光真准！别人看不到的，你都看到了。",
             kVictoryZh,
             {"眼光真准！别人", "看不到的，你都看到了。"}},
        Case{"EnglishHintWithoutAWidow",
             "Forget the values. Which one takes up the most room?",
             kHintEn,
             {"Forget the values.", "Which one takes up", "the most room?"}},
        Case{"EnglishVictoryTwoEvenLines",
             "Sharp eyes! You saw what others miss.",
             220,
             {"Sharp eyes! You saw", "what others miss."}},
        Case{"VictoryBreaksAfterTheComma",
             "第40关，密码40：恭喜通关！",
             kVictoryZh,
             {"第40关，", "密码40：恭喜通关！"}},
        Case{"AdCardBreaksAfterAClauseNotInsideAWord",
             "点一点、拖一拖、歪一歪、摇一摇，闯过一个个小机关。",
             190,
             {"点一点、拖一拖、歪一歪、", "摇一摇，闯过一个个小机关。"}},
        // A text that fits stays on one line.
        Case{"OneLineStaysOneLine", "找到钥匙", kHintZh, {"找到钥匙"}},
        // The punctuation rules.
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
