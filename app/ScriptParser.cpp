// The input-script parser: one command a line, checked whole before anything runs, every error
// naming the file and the line.
#include <algorithm>
#include <array>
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

  // One line being read: its words, the command it makes, and the readers every verb uses. Each
  // reader reports its own error and returns false.
  struct Reader {
    Parser& parser;
    Line line;
    Command c;
    std::string word, why;
    int depth;

    bool fail(const std::string& what) { return parser.Fail(c.file, c.line, what); }
    bool need(std::string& w, const char* what) {
      if (line.Word(w, why)) return true;
      return fail(why.empty() ? std::string("missing ") + what + " after '" + word + "'" : why);
    }
    bool number(float& v, const char* what, bool nonNegative) {
      std::string w;
      if (!need(w, what)) return false;
      if (!ParseFloat(w, v) || (nonNegative && v < 0))
        return fail("bad number '" + w + "' for " + what);
      return true;
    }
    bool seconds() {
      c.hasSeconds = true;
      return number(c.seconds, "seconds", true);
    }
    bool optionalSeconds() { return line.AtEnd() || seconds(); }
    bool target(Target& t) {
      std::string w;
      if (!need(w, "a target")) return false;
      if (!w.empty() && w.front() == '@') {
        size_t comma = w.find(',');
        if (comma == std::string::npos ||
            !ParseFloat(std::string_view(w).substr(1, comma - 1), t.point.x) ||
            !ParseFloat(std::string_view(w).substr(comma + 1), t.point.y))
          return fail("bad screen point '" + w + "' (write @X,Y in pixels)");
        t.isPoint = true;
        return true;
      }
      if (w.empty()) return fail("empty target name");
      t.path = w;
      return true;
    }
    bool objectTarget(Target& t, const std::string& what) {
      if (!target(t)) return false;
      if (t.isPoint) return fail("'" + what + "' needs an object name, not a screen point");
      return true;
    }
    // One of `choices` (written "a, b or c" in the error), as its index.
    bool choice(std::initializer_list<const char*> choices, const char* said, int& index) {
      std::string w;
      if (!need(w, said)) return false;
      index = 0;
      for (const char* ch : choices) {
        if (w == ch) return true;
        ++index;
      }
      return fail(std::string("expected ") + said + ", found '" + w + "'");
    }
    bool end() {
      std::string extra;
      if (line.Word(extra, why)) return fail("unexpected '" + extra + "' at the end of the line");
      if (!why.empty()) return fail(why);
      return true;
    }
  };

  // What a verb leaves to do: check that the line ends and add the command, or nothing (the verb
  // took the rest of the line as text, or read an included file).
  enum class Then { EndAndAdd, Done };
  struct Verb {
    std::string_view name;
    bool (*read)(Reader&, Then&);
  };

  static bool ReadLevel(Reader& r, Then&) {
    // A position in play order from 1, or the name of a level's root object ("Level03").
    r.c.op = Op::Level;
    std::string w;
    if (!r.need(w, "a level number or name")) return false;
    const bool numeric = w.find_first_not_of("+-0123456789") == std::string::npos;
    if (numeric && (!ParseInt(w, r.c.count) || r.c.count < 1))
      return r.fail("bad number '" + w + "' for level");
    if (!numeric) r.c.name = w;
    return true;
  }
  static bool ReadFrames(Reader& r, Then&) {
    r.c.op = Op::Frames;
    std::string w;
    if (!r.need(w, "a frame count")) return false;
    if (!ParseInt(w, r.c.count) || r.c.count < 0)
      return r.fail("bad number '" + w + "' for frames");
    return true;
  }
  static bool ReadDrag(Reader& r, Then&) {
    r.c.op = Op::Drag;
    std::string to;
    if (!r.target(r.c.a) || !r.need(to, "'to'")) return false;
    if (to != "to") return r.fail("expected 'to' after the first target, found '" + to + "'");
    return r.target(r.c.b) && r.optionalSeconds();
  }
  static bool ReadPinch(Reader& r, Then&) {
    r.c.op = Op::Pinch;
    std::string dir;
    if (!r.target(r.c.a) || !r.need(dir, "'in' or 'out'")) return false;
    if (dir != "in" && dir != "out") return r.fail("expected 'in' or 'out', found '" + dir + "'");
    r.c.pinchOut = dir == "out";
    return r.number(r.c.pixels, "pixels", true) && r.optionalSeconds();
  }
  static bool ReadKey(Reader& r, Then&) {
    r.c.op = Op::Key;
    std::string name;
    if (!r.need(name, "a key name")) return false;
    Key k = Key::None;
    if (!KeyFromName(name, k)) return r.fail("unknown key '" + name + "'");
    r.c.key = static_cast<int>(k);
    return true;
  }
  static bool ReadType(Reader& r, Then& then) {
    r.c.op = Op::Type;
    r.c.text = r.line.Rest();
    if (r.c.text.empty()) return r.fail("missing text after 'type'");
    then = Then::Done;
    return r.parser.Add(std::move(r.c));
  }
  static bool ReadFocus(Reader& r, Then&) {
    std::string w;
    if (!r.need(w, "'lost' or 'gained'")) return false;
    if (w != "lost" && w != "gained")
      return r.fail("expected 'lost' or 'gained', found '" + w + "'");
    r.c.op = w == "lost" ? Op::FocusLost : Op::FocusGained;
    return true;
  }
  static bool ReadQuit(Reader& r, Then&) {
    r.c.op = Op::Quit;
    r.parser.quitSeen_ = true;
    r.parser.quitWhere_ = r.c.Where();
    return true;
  }
  static bool ReadAds(Reader& r, Then&) {
    r.c.op = Op::Ads;
    int i = 0;
    if (!r.choice({"fill", "nofill", "fail"}, "fill, nofill or fail", i)) return false;
    r.c.ads = std::array{AdsMode::Fill, AdsMode::NoFill, AdsMode::Fail}[static_cast<size_t>(i)];
    return true;
  }
  static bool ReadExpect(Reader& r, Then& then) {
    std::string kind;
    if (!r.need(kind, "what to expect")) return false;
    Command& c = r.c;
    if (kind == "setting" || kind == "text") {
      c.op = kind == "setting" ? Op::ExpectSetting : Op::ExpectText;
      std::string left;
      if (!r.line.Comparison(left, c.text, r.why))
        return r.fail(r.why.empty()
                          ? "missing " + std::string(kind == "setting" ? "key" : "target") +
                                " after 'expect " + kind + "'"
                          : r.why);
      if (c.op == Op::ExpectSetting) {
        if (left.empty()) return r.fail("empty setting key");
        c.name = left;
      } else {
        if (left.empty()) return r.fail("empty target name");
        if (left.front() == '@')
          return r.fail("'expect text' needs an object name, not a screen point");
        c.a.path = left;
      }
      then = Then::Done;
      return r.parser.Add(std::move(c));
    }
    if (kind == "visible" || kind == "hidden") {
      c.op = kind == "visible" ? Op::ExpectVisible : Op::ExpectHidden;
      return r.objectTarget(c.a, "expect " + kind);
    }
    if (kind == "log") {
      c.op = Op::ExpectLog;
      c.text = r.line.Rest();
      if (c.text.empty()) return r.fail("missing log line after 'expect log'");
      then = Then::Done;
      return r.parser.Add(std::move(c));
    }
    return r.fail("unknown expectation '" + kind + "' (setting, visible, hidden, text or log)");
  }
  static bool ReadInclude(Reader& r, Then& then) {
    std::string name;
    if (!r.need(name, "a file name") || !r.end()) return false;
    if (r.depth >= kMaxIncludeDepth)
      return r.fail("includes nested too deep (a file including itself?)");
    std::filesystem::path p(name);
    if (p.is_relative()) p = std::filesystem::path(r.c.file).parent_path() / p;
    std::string text, readError;
    if (!ReadFile(p, text, r.parser.readBytes_, readError))
      return r.fail("cannot read included file '" + p.string() + "'" + readError);
    then = Then::Done;
    return r.parser.Text(text, p.string(), r.depth + 1);
  }

  // Every verb of the language, with what it reads after itself.
  static constexpr Verb kVerbs[] = {
      {"wait",
       [](Reader& r, Then&) {
         r.c.op = Op::Wait;
         return r.seconds();
       }},
      {"frames", &ReadFrames},
      {"level", &ReadLevel},
      {"tap",
       [](Reader& r, Then&) {
         r.c.op = Op::Tap;
         return r.target(r.c.a);
       }},
      {"press",
       [](Reader& r, Then&) {
         r.c.op = Op::Press;
         return r.target(r.c.a);
       }},
      {"release",
       [](Reader& r, Then&) {
         r.c.op = Op::Release;
         return true;
       }},
      {"lift",
       [](Reader& r, Then&) {
         r.c.op = Op::Lift;
         return true;
       }},
      {"move",
       [](Reader& r, Then&) {
         r.c.op = Op::Move;
         return r.target(r.c.a) && r.optionalSeconds();
       }},
      {"drag", &ReadDrag},
      {"hold",
       [](Reader& r, Then&) {
         r.c.op = Op::Hold;
         return r.target(r.c.a) && r.seconds();
       }},
      {"two",
       [](Reader& r, Then&) {
         r.c.op = Op::Two;
         return r.target(r.c.a) && r.target(r.c.b);
       }},
      {"pinch", &ReadPinch},
      {"tilt",
       [](Reader& r, Then&) {
         r.c.op = Op::Tilt;
         return r.number(r.c.tilt.x, "x", false) && r.number(r.c.tilt.y, "y", false) &&
                r.number(r.c.tilt.z, "z", false);
       }},
      {"shake",
       [](Reader& r, Then&) {
         r.c.op = Op::Shake;
         return r.seconds();
       }},
      {"key", &ReadKey},
      {"type", &ReadType},
      {"focus", &ReadFocus},
      {"quit", &ReadQuit},
      {"ads", &ReadAds},
      {"screenshot",
       [](Reader& r, Then&) {
         r.c.op = Op::Screenshot;
         return r.need(r.c.name, "a file name");
       }},
      {"expect", &ReadExpect},
      {"include", &ReadInclude},
  };

  bool OneLine(std::string_view raw, const std::string& file, int lineNo, int depth) {
    Reader r{*this, Line(raw), Command{}, {}, {}, depth};
    if (r.line.AtEnd()) return true;
    r.c.file = file;
    r.c.line = lineNo;
    if (quitSeen_)
      return r.fail("nothing may follow 'quit' (" + quitWhere_ + "): it ends the script");
    r.line.Word(r.word, r.why);
    const auto verb = std::find_if(std::begin(kVerbs), std::end(kVerbs),
                                   [&](const Verb& v) { return v.name == r.word; });
    if (verb == std::end(kVerbs)) return r.fail("unknown command '" + r.word + "'");
    Then then = Then::EndAndAdd;
    if (!verb->read(r, then)) return false;
    if (then == Then::Done) return true;
    return r.end() && Add(std::move(r.c));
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
