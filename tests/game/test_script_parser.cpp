// The input-script parser: malformed lines are refused with their file and line before anything
// runs, and well-formed lines carry what the runner needs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/Script.h"
#include "engine/input/Input.h"

namespace brimble::script {
namespace {

// One script the parser must refuse, with the parts of the error it must give. The test joins them
// behind the file name, so a wrong line number fails just as a wrong message does.
struct BadLine {
  const char* text;
  const char* message;  // expected after "s.txt:LINE: "
  int line;
};

TEST(ScriptParser, MalformedLinesNameFileLineAndFault) {
  const BadLine cases[] = {
      {"tap Start\nfly Start", "unknown command 'fly'", 2},
      {"wait soon", "bad number 'soon' for seconds", 1},
      {"wait -1", "bad number '-1' for seconds", 1},
      {"wait 1.5s", "bad number '1.5s' for seconds", 1},
      {"# intro\n\nframes 2.5", "bad number '2.5' for frames", 3},
      {"level 0", "bad number '0' for level", 1},
      {"level -2", "bad number '-2' for level", 1},
      {"tap", "missing a target after 'tap'", 1},
      {"tap @10", "bad screen point '@10' (write @X,Y in pixels)", 1},
      {"tap @10,y", "bad screen point '@10,y' (write @X,Y in pixels)", 1},
      {"tap \"Start Btn", "missing closing quote", 1},
      {"tap Start now", "unexpected 'now' at the end of the line", 1},
      {"drag A B", "expected 'to' after the first target, found 'B'", 1},
      {"drag A to", "missing a target after 'drag'", 1},
      {"hold A", "missing seconds after 'hold'", 1},
      {"move A fast", "bad number 'fast' for seconds", 1},
      {"pinch A wide 40", "expected 'in' or 'out', found 'wide'", 1},
      {"pinch A in", "missing pixels after 'pinch'", 1},
      {"tilt 0 -1", "missing z after 'tilt'", 1},
      {"key Hyper", "unknown key 'Hyper'", 1},
      {"type", "missing text after 'type'", 1},
      {"focus away", "expected 'lost' or 'gained', found 'away'", 1},
      {"ads maybe", "expected fill, nofill or fail, found 'maybe'", 1},
      {"expect setting coin 3", "expected '==' after 'coin'", 1},
      {"expect text @1,2 == x", "'expect text' needs an object name, not a screen point", 1},
      {"expect visible @1,2", "'expect visible' needs an object name, not a screen point", 1},
      {"expect color A == red",
       "unknown expectation 'color' (setting, visible, hidden, text or log)", 1},
      {"expect log", "missing log line after 'expect log'", 1},
      {"screenshot", "missing a file name after 'screenshot'", 1},
      {"quit\ntap A", "nothing may follow 'quit' (s.txt:1): it ends the script", 2},
      {"include nowhere.txt", "cannot read included file 'nowhere.txt'", 1},
  };
  for (const auto& c : cases) {
    Script s;
    std::string error;
    EXPECT_FALSE(Parse(c.text, "s.txt", s, error)) << c.text;
    EXPECT_EQ(error, "s.txt:" + std::to_string(c.line) + ": " + c.message) << c.text;
    EXPECT_TRUE(s.commands.empty()) << "a refused script runs nothing: " << c.text;
  }
}

TEST(ScriptParser, ReadsTargetsNumbersAndRestOfLineTexts) {
  const char* text =
      "# a comment line\n"
      "  tap \"Start Btn\"   # trailing comment\n"
      "drag Level/Apple to @200.5,-30 0.25\n"
      "pinch Balloon out 120\n"
      "tilt 0.5 -1 0\n"
      "key esc\n"
      "type 42 # not a comment\n"
      "expect setting LastSignDay == \n"
      "expect text \"Hud/Level Text\" == Level  7\n"
      "expect log ***Screenshot a.png***\n"
      "level 4\n"
      "level Level03\n";
  Script s;
  std::string error;
  ASSERT_TRUE(Parse(text, "t.txt", s, error)) << error;
  // Stops the test on a wrong count, since the checks below index up to c[10].
  ASSERT_EQ(s.commands.size(), 11u);
  const auto& c = s.commands;

  EXPECT_EQ(c[0].op, Op::Tap);
  EXPECT_EQ(c[0].a.path, "Start Btn");
  EXPECT_EQ(c[0].line, 2);

  EXPECT_EQ(c[1].op, Op::Drag);
  EXPECT_EQ(c[1].a.path, "Level/Apple");
  EXPECT_TRUE(c[1].b.isPoint);
  EXPECT_FLOAT_EQ(c[1].b.point.x, 200.5f);
  EXPECT_FLOAT_EQ(c[1].b.point.y, -30.f);
  EXPECT_TRUE(c[1].hasSeconds);
  EXPECT_FLOAT_EQ(c[1].seconds, 0.25f);

  EXPECT_TRUE(c[2].pinchOut);
  EXPECT_FLOAT_EQ(c[2].pixels, 120.f);
  // The pinch line gives no duration, and the flag keeps that apart from a duration of 0.
  EXPECT_FALSE(c[2].hasSeconds);

  // Negative numbers are fine for tilt and for screen points, though `wait -1` is refused: the
  // range depends on the argument.
  EXPECT_FLOAT_EQ(c[3].tilt.y, -1.f);
  EXPECT_EQ(c[4].key, static_cast<int>(Key::Escape));
  // `type` takes the rest of its line as it stands, so a # in it starts no comment, unlike the one
  // after the quoted `tap` target.
  EXPECT_EQ(c[5].text, "42 # not a comment");

  EXPECT_EQ(c[6].op, Op::ExpectSetting);
  EXPECT_EQ(c[6].name, "LastSignDay");
  // Nothing after == is a valid expectation of an empty value, not a missing argument.
  EXPECT_EQ(c[6].text, "");

  EXPECT_EQ(c[7].a.path, "Hud/Level Text");
  EXPECT_EQ(c[7].text, "Level  7");
  EXPECT_EQ(c[7].Where(), "t.txt:9");
  EXPECT_EQ(c[8].text, "***Screenshot a.png***");
  EXPECT_EQ(c[9].count, 4);
  // A name leaves the count at 0, which no number can do because `level 0` is refused.
  EXPECT_EQ(c[10].count, 0);
  EXPECT_EQ(c[10].name, "Level03");
}

TEST(ScriptParser, IncludedFilesKeepTheirOwnNamesAndLines) {
  const auto dir = std::filesystem::temp_directory_path() /
                   ("brimble_script_include_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "part.txt") << "tap A\n\nwait x\n";
  std::ofstream(dir / "good.txt") << "frames 1\n";
  // A file that includes itself would never end; the nesting limit has to stop it.
  std::ofstream(dir / "self.txt") << "include self.txt\n";
  std::ofstream(dir / "main.txt") << "include good.txt\ntap B\n";
  std::ofstream(dir / "bad.txt") << "frames 1\ninclude part.txt\n";

  Script s;
  std::string error;
  ASSERT_TRUE(ParseFile(dir / "main.txt", s, error)) << error;
  ASSERT_EQ(s.commands.size(), 2u);
  // The included command takes the place of the `include` line, which leaves no command of its
  // own, and keeps the file and line it was written on.
  EXPECT_EQ(s.commands[0].Where(), (dir / "good.txt").string() + ":1");
  EXPECT_EQ(s.commands[1].Where(), (dir / "main.txt").string() + ":2");

  EXPECT_FALSE(ParseFile(dir / "bad.txt", s, error));
  EXPECT_EQ(error, (dir / "part.txt").string() + ":3: bad number 'x' for seconds");

  EXPECT_FALSE(ParseFile(dir / "self.txt", s, error));
  EXPECT_NE(error.find("includes nested too deep"), std::string::npos) << error;

  EXPECT_FALSE(ParseFile(dir / "missing.txt", s, error));
  // No line number here, as no line was ever read.
  EXPECT_EQ(error, (dir / "missing.txt").string() + ": cannot read the script file");
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace brimble::script
