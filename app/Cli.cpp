// The brimble command line, read with CLI11. Every refusal is one line and exit code 2, so that
// scripts and CI can tell a misuse from a failed check.
#include "app/Cli.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <ostream>

#include "engine/platform/Device.h"

#ifndef BRIMBLE_VERSION
// Fallback for a build that does not define the macro. It has to stay a string literal, because it
// is joined to other text and streamed as it stands.
#define BRIMBLE_VERSION "0.0.0"
#endif

namespace brimble::cli {

namespace {

// Splits at the first x or X, so "1080x1920" gives w = 1080 and h = 1920. On false, w or h may
// already have been overwritten, so the caller must drop both.
bool ParseSize(const std::string& text, int& w, int& h) {
  const size_t x = text.find_first_of("xX");
  if (x == std::string::npos) return false;
  auto num = [](std::string_view s, int& v) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole piece must be a number from 1 to 16384. "1080x1920x2" fails because the second
    // piece is "1920x2" and reading stops at its x; an empty piece, a blank or a number too big
    // for an int fails too.
    return ec == std::errc() && p == s.data() + s.size() && v > 0 && v <= 16384;
  };
  return num(std::string_view(text).substr(0, x), w) &&
         num(std::string_view(text).substr(x + 1), h);
}

// A refused argument is echoed back, but a newline or an escape byte in it must not break the
// one-line message or drive the terminal: control bytes are shown as \n, \t or \xNN.
std::string Visible(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // The bytes are read as unsigned: where char is signed, the bytes of Chinese UTF-8 text would be
  // negative, pass the < 0x20 test and give a negative index into kHex. As it is, they are copied
  // unchanged.
  for (unsigned char c : text) {
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 0x20 || c == 0x7f) {
      static constexpr char kHex[] = "0123456789abcdef";
      out += "\\x";
      // High half first, then the low half: the escape byte 0x1b gives 1 and 11, shown as \x1b.
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// The usage lists each option with its value; which options exclude or need which is said once
// below the list, not as parser notes in the middle of every line.
class Usage : public CLI::Formatter {
 public:
  std::string make_option_opts(const CLI::Option* opt) const override {
    if (opt->get_type_size() == 0 || opt->get_type_name().empty()) return "";
    return " " + opt->get_type_name();
  }
};

// roff needs its hyphens and backslashes escaped.
std::string Roff(const std::string& text) {
  std::string out;
  for (char c : text) {
    // "--data-dir" becomes "\-\-data\-dir". Unescaped, roff may set a hyphen as a typographic one,
    // and would take a backslash as the start of a command.
    if (c == '-' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

// The manual page: the options are the command line's own table, read from the parser, so the
// page and --help never disagree.
void ManPage(const CLI::App& app, std::ostream& out) {
  out << ".TH BRIMBLE 6 \"\" \"brimble " << BRIMBLE_VERSION << "\" \"Games\"\n"
      << ".SH NAME\nbrimble \\- a trick\\-puzzle game in Chinese and English\n"
      << ".SH SYNOPSIS\n.B brimble\n[\\fIOPTIONS\\fR]\n"
      << ".SH DESCRIPTION\n"
      << "Every level of Brimble is one screen whose answer hides in an unexpected move: tap, "
         "hold,\n"
      << "drag one picture onto another, pinch, shake or tilt the phone, or wait. The game speaks\n"
      << "both of its languages, Chinese (\\fBzh\\fR) and English (\\fBen\\fR): it follows the\n"
      << "system language, and \\fB\\-\\-lang\\fR chooses one.\n"
      << ".PP\nWithout options the game opens in a window. The mouse is the finger; the arrow "
         "keys\n"
      << "tilt the phone, S shakes it, the mouse wheel pinches, F11 switches full screen, and H "
         "or\n"
      << "F1 lists the keys.\n"
      << ".SH OPTIONS\n";
  for (const CLI::Option* o : app.get_options()) {
    if (o->get_group().empty()) continue;  // hidden
    std::string names = o->get_name(false, true);
    // The search resumes two characters on, past the ", " just written; from the same place it
    // would find that comma again and never end. "-h,--help" becomes "-h, --help".
    for (size_t at = names.find(','); at != std::string::npos; at = names.find(',', at + 2))
      names.replace(at, 1, ", ");
    out << ".TP\n\\fB" << Roff(names) << "\\fR";
    // The same test as in Usage, so a value name shows here exactly when --help shows it.
    if (o->get_type_size() != 0 && !o->get_type_name().empty())
      out << " \\fI" << Roff(o->get_type_name()) << "\\fR";
    out << "\n" << Roff(o->get_description()) << "\n";
  }
  // From here on the text is fixed, not read from the parser: a change to the data folder's files,
  // the environment variable or the exit codes has to be made here by hand.
  out << ".SH ENVIRONMENT\n.TP\n.B BRIMBLE_ASSETS\n"
      << "A content folder to use instead of the one installed with the program\n"
      << "(\\fI../share/brimble\\fR next to it).\n"
      << ".SH FILES\n.TP\n.I ~/.local/share/Brimble/Brimble/\n"
      << "The player's data folder (under \\fB$XDG_DATA_HOME\\fR when set): the settings store\n"
      << "with the progress, the log, the pending reminders (\\fIreminders.json\\fR) and the\n"
      << "window's size (\\fIwindow.json\\fR).\n"
      << ".SH EXIT STATUS\n0 success; 1 a failed script check or a game that could not start;\n"
      << "2 a bad option or a malformed script.\n";
}

}  // namespace

// Works in two passes: CLI11 fills the bound fields and enforces which options exclude or need
// each other, then the values taken as plain text are checked and converted. After a refusal `out`
// may be half filled, so it is to be used only when -1 comes back.
int Parse(int argc, const char* const* argv, Options& out, std::ostream& msg, std::ostream& err) {
  CLI::App app{"Brimble: a trick-puzzle game.", "brimble"};
  app.formatter(std::make_shared<Usage>());
  app.set_version_flag("--version", std::string("brimble ") + BRIMBLE_VERSION);
  // This sentence is only text; the rules themselves are the excludes and needs calls below, and
  // the two must be changed together.
  app.footer(
      "--tour, --script, --bench, --components and --deliver-reminder exclude each other; "
      "--bench and --frames need each other.\n"
      "The data folder on this machine: " +
      Device::DefaultDataFolder().string() +
      "\nWithout options the game opens in a window. See docs/automation.md for scripts.");

  std::string lang, screen, clock, ads;
  app.add_flag("--headless", out.headless,
               "No window and no audio device; 60 frames per game second, as fast as possible");
  app.add_option("--data-dir", out.dataDir,
                 "Folder of the settings store, the log, analytics.jsonl and screenshots "
                 "(default: the per-user folder, $XDG_DATA_HOME/Brimble/Brimble or "
                 "~/.local/share/Brimble/Brimble; the one on this machine is named below)")
      ->type_name("DIR");
  // The option pointers are kept because they tell after parsing whether the option was given,
  // which an empty string or a zero cannot.
  auto* langOpt =
      app.add_option("--lang", lang,
                     "System language: zh, en, a language name or a platform language code")
          ->type_name("zh|en|CODE");
  auto* screenOpt =
      app.add_option("--screen", screen, "Screen size in pixels (headless default 1080x1920)")
          ->type_name("WxH");
  auto* clockOpt = app.add_option("--clock", clock, "The device's local date and time at start")
                       ->type_name("YYYY-MM-DDTHH:MM:SS");
  auto* adsOpt =
      app.add_option("--ads", ads, "Whether the desktop ad network has videos and interstitials")
          ->type_name("fill|nofill");
  auto* scriptOpt =
      app.add_option("--script", out.script,
                     "Run an input script, then exit (0 passed, 1 failed, 2 malformed)")
          ->type_name("FILE");
  app.add_flag("--debug", out.debug,
               "Start with the debug overlay and test panel shown (F2 then hides or shows them); a "
               "run without it has neither");
  app.add_flag("--verbose", out.verbose,
               "Print every diagnostic line on standard error (they all go to brimble.log in the "
               "data folder; without this only warnings and errors are printed)");
  app.add_flag("--dump-settings", out.dumpSettings,
               "At exit, print the settings store as one JSON object");
  app.add_flag("--dump-reminders", out.dumpReminders,
               "At exit, print each pending reminder as one JSON object a line");
  auto* deliverOpt =
      app.add_option("--deliver-reminder", out.deliverReminder,
                     "Show pending reminder ID on the desktop now (run by its timer), then exit")
          ->type_name("ID");
  app.add_option("--from-reminder", out.fromReminder,
                 "Start as opened from reminder ID (its notification's action does this)")
      ->type_name("ID");
  auto* tourOpt =
      app.add_flag("--tour", out.tour, "Play every level through its solution, headless");
  auto* benchOpt =
      app.add_option("--bench", out.benchScene, "Load a scene file and time N frames in a window")
          ->type_name("SCENE");
  auto* framesOpt =
      app.add_option("--frames", out.benchFrames, "Frames for --bench")->type_name("N");
  auto* componentsOpt = app.add_flag(
      "--components", out.components,
      "Print every component type with its editor fields and bindable methods, then exit");
  // In CLI11 an exclusion works both ways, so each pair is declared once: five modes make ten
  // pairs. RunProgram tests the modes in a fixed order, so without these rules the first one would
  // win silently.
  componentsOpt->excludes(scriptOpt);
  componentsOpt->excludes(tourOpt);
  componentsOpt->excludes(benchOpt);
  componentsOpt->excludes(deliverOpt);
  // Unlike excludes, needs works one way, hence two calls. Alone, --bench would run with 0 frames
  // and --frames would just open the game.
  benchOpt->needs(framesOpt);
  framesOpt->needs(benchOpt);
  tourOpt->excludes(scriptOpt);
  benchOpt->excludes(scriptOpt);
  benchOpt->excludes(tourOpt);
  deliverOpt->excludes(scriptOpt);
  deliverOpt->excludes(tourOpt);
  deliverOpt->excludes(benchOpt);
  bool manPage = false;
  // The empty group hides the option from --help and makes ManPage skip it.
  app.add_flag("--man-page", manPage, "Print the manual page")->group("");
  // For scripts/kill-storm.py, which stops the game after each write of a run in turn.
  app.add_option("--kill-after-writes", out.killAfterWrites,
                 "Kill the game right after its Nth settings write reaches the file")
      ->type_name("N")
      ->group("");

  try {
    // CLI11 reports help and version by throwing types derived from ParseError, so their handlers
    // must come before the general one; otherwise --help would end as a refusal with code 2.
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    msg << app.help();
    return kExitOk;
  } catch (const CLI::CallForAllHelp&) {
    msg << app.help("", CLI::AppFormatMode::All);
    return kExitOk;
  } catch (const CLI::CallForVersion&) {
    msg << "brimble " << BRIMBLE_VERSION << "\n";
    return kExitOk;
  } catch (const CLI::ParseError& e) {
    err << "brimble: " << Visible(e.what()) << " (see --help)\n";
    return kExitMisuse;
  }

  // Comes after parsing but before the value checks: an unknown option beside --man-page is still
  // refused, while a bad --lang value is not looked at.
  if (manPage) {
    ManPage(app, msg);
    return kExitOk;
  }
  auto refuse = [&](const std::string& what) {
    err << "brimble: " << Visible(what) << " (see --help)\n";
    return kExitMisuse;
  };
  if (*langOpt) {
    int code = 0;
    if (!Device::ParseLanguage(lang, code))
      return refuse("--lang: unknown language '" + lang + "'");
    out.language = code;
  }
  if (*screenOpt && !ParseSize(screen, out.screenWidth, out.screenHeight))
    return refuse("--screen: expected WxH in pixels, got '" + screen + "'");
  if (*clockOpt) {
    DateTime t;
    if (!LocalClock::Parse(clock, t))
      return refuse("--clock: expected YYYY-MM-DDTHH:MM:SS, got '" + clock + "'");
    out.clock = t;
  }
  if (*adsOpt) {
    if (ads != "fill" && ads != "nofill")
      return refuse("--ads: expected fill or nofill, got '" + ads + "'");
    // Unset differs from false: ApplyAdOptions leaves the ad network alone unless --ads was given.
    out.adsFill = ads == "fill";
  }
  // The count defaults to 0, so without the first test every run lacking --frames would be
  // refused.
  if (*framesOpt && out.benchFrames < 1)
    return refuse("--frames: expected a positive number of frames");
  // RunProgram picks script mode by a non-empty name, so an empty one would open the normal game
  // instead.
  if (*scriptOpt && out.script.empty()) return refuse("--script: expected a file name");
  if (out.tour) out.headless = true;
  // Exit codes are 0 or more, so RunProgram can tell "go on" by the sign alone.
  return -1;
}

}  // namespace brimble::cli
