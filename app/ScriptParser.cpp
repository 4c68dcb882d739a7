// The input-script parser: one command a line, checked whole before anything runs, every error
// naming the file and the line.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "app/Script.h"
#include "engine/core/FloatText.h"
#include "engine/input/Input.h"

namespace brimble::script {

std::string Target::Describe() const {
  // An object name comes back without the quotes it may have had in the script.
  if (!isPoint) return path;
  // A stream drops trailing zeros, so 540 prints as "540"; std::to_string would give "540.000000".
  auto num = [](float v) {
    std::ostringstream s;
    s << v;
    return s.str();
  };
  return "@" + num(point.x) + "," + num(point.y);
}

namespace {

constexpr int kMaxIncludeDepth = 16;  // a file including itself would otherwise never end
// A script is typed by hand or written by a tool; a device or a runaway generator (`--script
// /dev/zero`) would otherwise be read until memory runs out. The cap is on all files together.
constexpr std::size_t kMaxScriptBytes = 4u << 20;
// Seconds, pixels and g beyond this are a typo or an attack: a day of game time is 5,184,000
// frames, still far inside an int, where 1e30 seconds would wrap to nothing.
constexpr float kMaxNumber = 86400.f;

// The carriage return counts as a blank, so a script with Windows line ends reads the same: "tap
// A" followed by one still names A.
bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}

std::string_view TrimRight(std::string_view s) {
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}
std::string_view TrimLeft(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  return s;
}

// Writes `out` on success alone. One leading plus is taken off first, so "+5" reads as 5.
// Infinity, not-a-number and sizes beyond kMaxNumber are refused, while 86400 itself and -86400
// pass; callers that want no negatives check that themselves.
bool ParseFloat(std::string_view s, float& out) {
  if (s.empty()) return false;
  if (s.front() == '+') s.remove_prefix(1);
  float v = 0;
  if (!FloatFromText(s, v) || !std::isfinite(v) || std::fabs(v) > kMaxNumber) return false;
  out = v;
  return true;
}

// from_chars takes a minus but no plus, so "+3" is refused here though ParseFloat takes it. The
// whole word must be used up: "12a" stops at the a and fails, and a number too big for an int
// fails through ec.
bool ParseInt(std::string_view s, int& out) {
  if (s.empty()) return false;
  int v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size()) return false;
  out = v;
  return true;
}

// Reads one line's words. A word in double quotes may hold blanks ("Start Button"); a word that
// starts with '#' begins a comment, which ends the line.
class Line {
 public:
  // Holds a view and no copy, so the text must outlive the Line.
  explicit Line(std::string_view text) : rest_(text) {}

  // Also drops the blanks before the next word, which Word relies on. The '#' counts at the start
  // of a word: "a#b" is one plain word.
  bool AtEnd() {
    rest_ = TrimLeft(rest_);
    return rest_.empty() || rest_.front() == '#';
  }
  // False at the end of the line; `error` is set for an unclosed quote.
  bool Word(std::string& out, std::string& error) {
    if (AtEnd()) return false;
    // There is no escape for a quote inside quotes. `""` is a word too, an empty one returned as
    // true, so callers that can't use an empty word must refuse it.
    if (rest_.front() == '"') {
      size_t close = rest_.find('"', 1);
      if (close == std::string_view::npos) {
        error = "missing closing quote";
        return false;
      }
      out = std::string(rest_.substr(1, close - 1));
      // The closing quote ends the word even with no blank after it: `"A"B` reads as A, then B.
      rest_.remove_prefix(close + 1);
      return true;
    }
    size_t end = 0;
    while (end < rest_.size() && !IsBlank(rest_[end])) ++end;
    out = std::string(rest_.substr(0, end));
    rest_.remove_prefix(end);
    return true;
  }
  // Everything after the next blank run, comments included: the texts of type and expect.
  std::string Rest() { return std::string(TrimRight(TrimLeft(rest_))); }
  // Splits "LEFT == RIGHT": the left word (quoted or not) and the raw rest after "==".
  bool Comparison(std::string& left, std::string& right, std::string& error) {
    // On false an empty `error` means that nothing was there, and a filled one that a quote was
    // not closed; the caller picks its message by that.
    if (!Word(left, error)) return false;
    rest_ = TrimLeft(rest_);
    // The left word ends at a blank, so one is needed before "==": `a==b` is read as a single word
    // and refused here. After "==" no blank is needed.
    if (rest_.substr(0, 2) != "==") {
      error = "expected '==' after '" + left + "'";
      return false;
    }
    rest_.remove_prefix(2);
    // May be empty, which lets a script expect an empty setting or label.
    right = Rest();
    return true;
  }

 private:
  std::string_view rest_;
};

class Parser {
 public:
  // `alreadyRead` is the size of the main script, so that its includes share what is left of the
  // cap.
  Parser(Script& out, std::string& error, std::size_t alreadyRead = 0)
      : out_(out), error_(error), readBytes_(alreadyRead) {}

  // Cuts the text into lines and stops at the first bad one. Includes call it again through
  // OneLine with a greater depth, and since the Parser stays the same, commands, the quit mark and
  // the byte count carry over from file to file.
  bool Text(std::string_view text, const std::string& file, int depth) {
    int lineNo = 0;
    size_t pos = 0;
    while (pos <= text.size()) {
      size_t nl = text.find('\n', pos);
      // The last line may lack its newline.
      if (nl == std::string_view::npos) nl = text.size();
      std::string_view raw = text.substr(pos, nl - pos);
      pos = nl + 1;
      ++lineNo;
      if (!OneLine(raw, file, lineNo, depth)) return false;
      if (nl == text.size()) break;
    }
    return true;
  }

 private:
  // Returns false so that a caller can report and leave in one statement.
  bool Fail(const std::string& file, int line, const std::string& what) {
    error_ = file + ":" + std::to_string(line) + ": " + what;
    return false;
  }

  // Reads one line in order: the command word, its arguments into `c`, a check that nothing is
  // left over, then Add. The lambdas below report their own errors, so a branch that gets false
  // from one of them just returns.
  bool OneLine(std::string_view raw, const std::string& file, int lineNo, int depth) {
    Line line(raw);
    // Comes before the quit check, so blank lines and comments may follow `quit`.
    if (line.AtEnd()) return true;
    // Holds across files: after an include whose script ends in `quit`, the including file may
    // have no more commands either.
    if (quitSeen_)
      return Fail(file, lineNo,
                  "nothing may follow 'quit' (" + quitWhere_ + "): it ends the script");
    std::string word, why;
    line.Word(word, why);
    Command c;
    c.file = file;
    c.line = lineNo;
    auto fail = [&](const std::string& what) { return Fail(file, lineNo, what); };
    auto need = [&](std::string& w, const char* what) {
      if (line.Word(w, why)) return true;
      // `why` is empty when the line simply ended, and otherwise holds the complaint about an open
      // quote.
      fail(why.empty() ? std::string("missing ") + what + " after '" + word + "'" : why);
      return false;
    };
    auto number = [&](float& v, const char* what, bool nonNegative) {
      std::string w;
      if (!need(w, what)) return false;
      // `tilt` is the command that passes false here, as its values may point either way.
      if (!ParseFloat(w, v) || (nonNegative && v < 0))
        return fail("bad number '" + w + "' for " + what), false;
      return true;
    };
    auto target = [&](Target& t) {
      std::string w;
      if (!need(w, "a target")) return false;
      // "@540,960" has its comma at 4, so x is read from "540" and y from "960". Quotes are gone
      // by now, so a quoted word that starts with '@' is a point as well.
      if (!w.empty() && w.front() == '@') {
        size_t comma = w.find(',');
        if (comma == std::string::npos ||
            !ParseFloat(std::string_view(w).substr(1, comma - 1), t.point.x) ||
            !ParseFloat(std::string_view(w).substr(comma + 1), t.point.y))
          return fail("bad screen point '" + w + "' (write @X,Y in pixels)"), false;
        t.isPoint = true;
        return true;
      }
      if (w.empty()) return fail("empty target name"), false;
      t.path = w;
      return true;
    };
    auto objectTarget = [&](Target& t, const std::string& what) {
      if (!target(t)) return false;
      if (t.isPoint) return fail("'" + what + "' needs an object name, not a screen point"), false;
      return true;
    };
    // Leaving the time out differs from writing 0: hasSeconds stays false, and the runner makes
    // the move in one frame.
    auto optionalSeconds = [&]() {
      if (line.AtEnd()) return true;
      c.hasSeconds = true;
      return number(c.seconds, "seconds", true);
    };
    // Refuses leftover words, so a misplaced argument is an error and not ignored. A comment may
    // follow, as Word stops at it.
    auto end = [&]() {
      std::string extra;
      if (line.Word(extra, why)) return fail("unexpected '" + extra + "' at the end of the line");
      if (!why.empty()) return fail(why);
      return true;
    };

    if (word == "wait") {
      c.op = Op::Wait;
      c.hasSeconds = true;
      if (!number(c.seconds, "seconds", true)) return false;
    } else if (word == "frames") {
      c.op = Op::Frames;
      std::string w;
      if (!need(w, "a frame count")) return false;
      // Zero frames are allowed.
      if (!ParseInt(w, c.count) || c.count < 0) return fail("bad number '" + w + "' for frames");
    } else if (word == "level") {
      // A position in play order from 1, or the name of a level's root object ("Level03").
      c.op = Op::Level;
      std::string w;
      if (!need(w, "a level number or name")) return false;
      // A word of digits and signs is meant as a number and must be a good one: "-1" and "+3" are
      // refused here rather than looked up as level names. An empty word counts as a number too
      // and fails in ParseInt.
      const bool numeric = w.find_first_not_of("+-0123456789") == std::string::npos;
      if (numeric && (!ParseInt(w, c.count) || c.count < 1))
        return fail("bad number '" + w + "' for level");
      if (!numeric) c.name = w;
    } else if (word == "tap" || word == "press") {
      c.op = word == "tap" ? Op::Tap : Op::Press;
      if (!target(c.a)) return false;
    } else if (word == "release" || word == "lift") {
      c.op = word == "release" ? Op::Release : Op::Lift;
    } else if (word == "move") {
      c.op = Op::Move;
      if (!target(c.a) || !optionalSeconds()) return false;
    } else if (word == "drag") {
      c.op = Op::Drag;
      std::string to;
      if (!target(c.a) || !need(to, "'to'")) return false;
      if (to != "to") return fail("expected 'to' after the first target, found '" + to + "'");
      if (!target(c.b) || !optionalSeconds()) return false;
    } else if (word == "hold") {
      c.op = Op::Hold;
      c.hasSeconds = true;
      if (!target(c.a) || !number(c.seconds, "seconds", true)) return false;
    } else if (word == "two") {
      c.op = Op::Two;
      if (!target(c.a) || !target(c.b)) return false;
    } else if (word == "pinch") {
      c.op = Op::Pinch;
      std::string dir;
      if (!target(c.a) || !need(dir, "'in' or 'out'")) return false;
      if (dir != "in" && dir != "out") return fail("expected 'in' or 'out', found '" + dir + "'");
      c.pinchOut = dir == "out";
      if (!number(c.pixels, "pixels", true) || !optionalSeconds()) return false;
    } else if (word == "tilt") {
      c.op = Op::Tilt;
      if (!number(c.tilt.x, "x", false) || !number(c.tilt.y, "y", false) ||
          !number(c.tilt.z, "z", false))
        return false;
    } else if (word == "shake") {
      c.op = Op::Shake;
      c.hasSeconds = true;
      if (!number(c.seconds, "seconds", true)) return false;
    } else if (word == "key") {
      c.op = Op::Key;
      std::string name;
      if (!need(name, "a key name")) return false;
      Key k = Key::None;
      // Key names are looked up now, so a misspelt one stops the script before it starts.
      if (!KeyFromName(name, k)) return fail("unknown key '" + name + "'");
      c.key = static_cast<int>(k);
    } else if (word == "type") {
      c.op = Op::Type;
      // Taken as it stands: quotes and '#' are part of the typed text, and just the blanks around
      // it go.
      c.text = line.Rest();
      if (c.text.empty()) return fail("missing text after 'type'");
      // Must skip end(): Rest leaves the text unread, and end() would refuse it as extra words.
      // The setting, text and log expectations return early for the same reason.
      return Add(std::move(c));
    } else if (word == "focus") {
      std::string w;
      if (!need(w, "'lost' or 'gained'")) return false;
      if (w != "lost" && w != "gained")
        return fail("expected 'lost' or 'gained', found '" + w + "'");
      c.op = w == "lost" ? Op::FocusLost : Op::FocusGained;
    } else if (word == "quit") {
      c.op = Op::Quit;
      quitSeen_ = true;
      // Kept for the message, which tells where the script ended if a command follows.
      quitWhere_ = c.Where();
    } else if (word == "ads") {
      c.op = Op::Ads;
      std::string w;
      if (!need(w, "fill, nofill or fail")) return false;
      if (w == "fill")
        c.ads = AdsMode::Fill;
      else if (w == "nofill")
        c.ads = AdsMode::NoFill;
      else if (w == "fail")
        c.ads = AdsMode::Fail;
      else
        return fail("expected fill, nofill or fail, found '" + w + "'");
    } else if (word == "screenshot") {
      c.op = Op::Screenshot;
      if (!need(c.name, "a file name")) return false;
    } else if (word == "expect") {
      std::string kind;
      if (!need(kind, "what to expect")) return false;
      if (kind == "setting" || kind == "text") {
        c.op = kind == "setting" ? Op::ExpectSetting : Op::ExpectText;
        std::string left;
        if (!line.Comparison(left, c.text, why))
          return fail(why.empty() ? "missing " + std::string(kind == "setting" ? "key" : "target") +
                                        " after 'expect " + kind + "'"
                                  : why);
        if (c.op == Op::ExpectSetting) {
          if (left.empty()) return fail("empty setting key");
          c.name = left;
        } else {
          if (left.empty()) return fail("empty target name");
          // Comparison reads a plain word and knows nothing of points, so the check that
          // objectTarget makes for visible and hidden is made here.
          if (left.front() == '@')
            return fail("'expect text' needs an object name, not a screen point");
          c.a.path = left;
        }
        return Add(std::move(c));
      }
      if (kind == "visible" || kind == "hidden") {
        c.op = kind == "visible" ? Op::ExpectVisible : Op::ExpectHidden;
        if (!objectTarget(c.a, "expect " + kind)) return false;
      } else if (kind == "log") {
        c.op = Op::ExpectLog;
        c.text = line.Rest();
        if (c.text.empty()) return fail("missing log line after 'expect log'");
        return Add(std::move(c));
      } else {
        return fail("unknown expectation '" + kind + "' (setting, visible, hidden, text or log)");
      }
    } else if (word == "include") {
      std::string name;
      // This branch leaves before the common end() below, so it checks the rest of the line
      // itself.
      if (!need(name, "a file name") || !end()) return false;
      // The main script has depth 0, so files down to depth 16 are read and an include in one of
      // those is refused.
      if (depth >= kMaxIncludeDepth)
        return fail("includes nested too deep (a file including itself?)");
      std::filesystem::path p(name);
      // Relative to the folder of the file that holds the line, not to the working folder: "b.txt"
      // included from "tests/a.txt" is "tests/b.txt".
      if (p.is_relative()) p = std::filesystem::path(file).parent_path() / p;
      std::string text, readError;
      if (!ReadFile(p, text, readBytes_, readError))
        return fail("cannot read included file '" + p.string() + "'" + readError);
      // The included commands go into the same list at this point. The include itself leaves no
      // command, so the runner knows nothing of it.
      return Text(text, p.string(), depth + 1);
    } else {
      return fail("unknown command '" + word + "'");
    }
    if (!end()) return false;
    return Add(std::move(c));
  }

  bool Add(Command c) {
    out_.commands.push_back(std::move(c));
    return true;
  }

 public:
  // Reads at most what is left of the cap, so an endless file costs no more than the cap.
  // `used` counts the bytes of every file read so far; `why` is empty when the file cannot be
  // opened at all, and says why otherwise.
  static bool ReadFile(const std::filesystem::path& p, std::string& text, std::size_t& used,
                       std::string& why) {
    why.clear();
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    // The min keeps the unsigned subtraction from wrapping round: with the cap used up, the room
    // is 0.
    const std::size_t room = kMaxScriptBytes - std::min(used, kMaxScriptBytes);
    // One byte more than allowed: if it gets filled, the file is too long, which shows without
    // asking for its size. With 1 MiB already read the room is 3145728 bytes and the buffer
    // 3145729, so a file of exactly the room still passes.
    text.assign(room + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A shorter file ends the read early and sets the stream's fail state, which is expected here;
    // gcount tells how much really came.
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > room) {
      why = ": scripts may hold " + std::to_string(kMaxScriptBytes >> 20) +
            " MiB in all, with their includes";
      text.clear();
      return false;
    }
    used += text.size();
    return true;
  }

 private:
  // Both belong to the caller and are filled as the parse goes on, so they must outlive the
  // Parser.
  Script& out_;
  std::string& error_;
  bool quitSeen_ = false;
  std::string quitWhere_;
  std::size_t readBytes_ = 0;
};

}  // namespace

bool Parse(std::string_view text, const std::string& fileName, Script& out, std::string& error) {
  out = Script{fileName, {}};
  Parser p(out, error);
  if (p.Text(text, fileName, 0)) return true;
  // Drops the commands read before the bad line, so that half a script can't be run by mistake;
  // the file name stays.
  out.commands.clear();
  return false;
}

bool ParseFile(const std::filesystem::path& file, Script& out, std::string& error) {
  std::string text, why;
  std::size_t used = 0;
  // On this failure `out` is left as it was, and the message has no line number as no line was
  // read.
  if (!Parser::ReadFile(file, text, used, why)) {
    error = file.string() + ": cannot read the script file" + why;
    return false;
  }
  out = Script{file.string(), {}};
  // Passes on the main file's size, which makes the cap hold for it and its includes together.
  // Parse, given text from memory, starts from 0.
  Parser p(out, error, used);
  if (p.Text(text, file.string(), 0)) return true;
  out.commands.clear();
  return false;
}

}  // namespace brimble::script
