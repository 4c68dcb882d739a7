// The brimble binary's command line: exit codes for every kind of outcome, one-line refusals, and
// --dump-settings showing what a first run stored.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <csignal>
#include <chrono>

#include "tests/read_all.h"

namespace fs = std::filesystem;

namespace {

struct Outcome {
  int code = -1;
  std::string out, err;
};

using brimble::test::ReadAll;

class CliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("brimble_cli_" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
            std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path Write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / name) << text;
    return dir_ / name;
  }

  // Runs the binary with `args` (already quoted where needed), headless drivers set.
  Outcome Run(const std::string& args, const std::string& env = "") {
    const std::string cmd = env + std::string("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '") +
                            BRIMBLE_BINARY + "' " + args + " >'" + (dir_ / "out.txt").string() +
                            "' 2>'" + (dir_ / "err.txt").string() + "'";
    const int status = std::system(cmd.c_str());
    Outcome o;
    o.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    o.out = ReadAll(dir_ / "out.txt");
    o.err = ReadAll(dir_ / "err.txt");
    return o;
  }

  // A headless run on its own data folder.
  std::string Headless(const std::string& data) {
    return "--headless --screen 360x640 --clock 2026-03-02T10:00:00 --data-dir '" +
           (dir_ / data).string() + "' ";
  }

  fs::path dir_;
};

TEST_F(CliTest, BadOptionsAreRefusedInOneLineWithCode2) {
  const struct {
    const char* args;
    const char* says;  // part of the one line
  } cases[] = {
      {"--bogus", "--bogus"},
      {"extra-word", "extra-word"},
      {"--screen 1080", "--screen"},
      {"--screen 0x1920", "--screen"},
      {"--screen axb", "--screen"},
      {"--lang klingon", "--lang"},
      {"--clock 2026-13-01T00:00:00", "--clock"},
      {"--clock tomorrow", "--clock"},
      {"--ads sometimes", "--ads"},
      {"--frames 10", "--bench"},
      {"--bench scenes/Main", "--frames"},
      {"--bench scenes/Main --frames 0", "--frames"},
      {"--tour --script x.txt", "--script"},
      {"--data-dir", "--data-dir"},
      // A refused value is echoed with its control bytes spelled out: the message stays one
      // line and sends the terminal nothing.
      {"--lang \"$(printf 'kl\\ningon')\"", "'kl\\ningon'"},
      {"--ads \"$(printf '\\033[2J\\tx')\"", "'\\x1b[2J\\tx'"},
      {"\"$(printf 'stray\\rword')\"", "stray\\x0dword"},
  };
  for (const auto& c : cases) {
    const Outcome o = Run(c.args);
    EXPECT_EQ(o.code, 2) << c.args;
    EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << c.args << ": " << o.err;
    EXPECT_NE(o.err.find(c.says), std::string::npos) << c.args << ": " << o.err;
    EXPECT_EQ(o.err.find_first_of("\x1b\r\t"), std::string::npos) << c.args << ": " << o.err;
    EXPECT_EQ(o.out, "") << c.args;
  }
}

TEST_F(CliTest, HelpAndVersionExitWith0) {
  Outcome o = Run("--help");
  EXPECT_EQ(o.code, 0);
  for (const char* opt : {"--headless", "--data-dir", "--lang", "--screen", "--clock", "--ads",
                          "--script", "--dump-settings", "--tour", "--bench", "--frames"})
    EXPECT_NE(o.out.find(opt), std::string::npos) << opt;
  // The default data folder is named, as SDL finds it.
  EXPECT_NE(o.out.find("~/.local/share/Brimble/Brimble"), std::string::npos) << o.out;
  EXPECT_NE(o.out.find("$XDG_DATA_HOME/Brimble/Brimble"), std::string::npos) << o.out;
  o = Run("--version");
  EXPECT_EQ(o.code, 0);
  EXPECT_EQ(o.out.rfind("brimble ", 0), 0u) << o.out;
}

// The usage is for a person: no parser notes between an option and what it does, and the data
// folder this machine would use, named without making it.
TEST_F(CliTest, HelpListsOptionsPlainlyAndNamesTheDataFolderOfThisMachine) {
  const struct {
    const char* env;
    std::string folder;
  } cases[] = {
      {"XDG_DATA_HOME", (dir_ / "xdg").string() + "/Brimble/Brimble"},
      {"HOME", (dir_ / "home").string() + "/.local/share/Brimble/Brimble"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.env);
    const std::string env = std::string("env -u XDG_DATA_HOME ") + c.env + "='" +
                            (dir_ / (std::string(c.env) == "HOME" ? "home" : "xdg")).string() +
                            "' ";
    const Outcome o = Run("--help", env);
    EXPECT_EQ(o.code, 0) << o.err;
    for (const char* noise : {"Excludes:", "Needs:"})
      EXPECT_EQ(o.out.find(noise), std::string::npos) << noise << "\n" << o.out;
    EXPECT_NE(o.out.find("--script FILE  "), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("The data folder on this machine: " + c.folder + "\n"),
              std::string::npos)
        << o.out;
    EXPECT_FALSE(fs::exists(c.folder)) << "--help makes no folder";
    EXPECT_NE(o.out.find("exclude each other"), std::string::npos) << "said once, below";
  }
}

// Diagnostics go to the data folder's log; standard error has only warnings and errors, unless
// --verbose asks for every line.
TEST_F(CliTest, DiagnosticLinesGoToTheLogAndToStderrOnlyWhenVerbose) {
  const fs::path script = Write("play.txt", "level 1\nwait 0.5\nquit\n");
  // Under the sanitizers their own summary at exit is not the game's output.
  const std::string quietSanitizer =
      "LSAN_OPTIONS=\"${LSAN_OPTIONS:+$LSAN_OPTIONS:}print_suppressions=0\" ";
  Outcome o = Run(Headless("quiet") + "--script '" + script.string() + "'", quietSanitizer);
  EXPECT_EQ(o.code, 0) << o.err;
  std::istringstream lines(o.err);
  for (std::string line; std::getline(lines, line);)
    EXPECT_TRUE(line.find(": warning: ") != std::string::npos ||
                line.find(": error: ") != std::string::npos)
        << "not a warning: " << line;
  const std::string log = ReadAll(dir_ / "quiet" / "brimble.log");
  for (const char* everyday : {"App: quit\n", "AudioManager:PlaySFXclick\n"})
    EXPECT_NE(log.find(everyday), std::string::npos) << everyday << "\n" << log;

  o = Run(Headless("verbose") + "--verbose --script '" + script.string() + "'");
  EXPECT_EQ(o.code, 0) << o.err;
  EXPECT_NE(o.err.find("App: quit\n"), std::string::npos) << o.err;
  EXPECT_NE(o.err.find("AudioManager:PlaySFXclick\n"), std::string::npos) << o.err;
}

TEST_F(CliTest, ScriptOutcomesGiveExitCodes) {
  const fs::path pass =
      Write("pass.txt", "frames 2\nexpect visible StartPanel\nexpect hidden VictoryPanel\n");
  const fs::path fail = Write("fail.txt", "expect visible VictoryPanel\nframes 1\n");
  const fs::path missing = Write("missing.txt", "tap NoSuchButton\n");
  const fs::path bad = Write("bad.txt", "frames 1\n\njump StartPanel\n");
  const fs::path quit = Write("quit.txt", "wait 0.2\nexpect visible StartPanel\nquit\n");

  Outcome o = Run(Headless("a") + "--script '" + pass.string() + "'");
  EXPECT_EQ(o.code, 0) << o.err;

  o = Run(Headless("q") + "--script '" + quit.string() + "'");
  EXPECT_EQ(o.code, 0) << o.err;
  EXPECT_NE(ReadAll(dir_ / "q" / "brimble.log").find("App: quit"), std::string::npos) << o.err;

  o = Run(Headless("b") + "--script '" + fail.string() + "'");
  EXPECT_EQ(o.code, 1);
  EXPECT_NE(o.err.find(fail.string() + ":1: expected 'VictoryPanel' visible, found hidden"),
            std::string::npos)
      << o.err;

  o = Run(Headless("c") + "--script '" + missing.string() + "'");
  EXPECT_EQ(o.code, 1);
  EXPECT_NE(o.err.find(missing.string() + ":1: target 'NoSuchButton' not found"), std::string::npos)
      << o.err;
  EXPECT_NE(o.err.find(missing.string() + ": no checks; 1 command could not run\n"),
            std::string::npos)
      << o.err;

  // Malformed: refused before the game starts, so no data folder is even made.
  o = Run(Headless("d") + "--script '" + bad.string() + "'");
  EXPECT_EQ(o.code, 2);
  EXPECT_EQ(o.err, bad.string() + ":3: unknown command 'jump'\n");
  EXPECT_FALSE(fs::exists(dir_ / "d"));

  o = Run(Headless("e") + "--script '" + (dir_ / "absent.txt").string() + "'");
  EXPECT_EQ(o.code, 2);
  EXPECT_NE(o.err.find("cannot read the script file"), std::string::npos) << o.err;
}

// A script that never ends, or a number no game runs for, is refused before the first frame
// instead of eating memory or wrapping to nothing.
TEST_F(CliTest, EndlessScriptsAndHugeNumbersAreRefused) {
  const fs::path inc = Write("inc.txt", "frames 1\ninclude /dev/zero\n");
  const fs::path big = Write("big.txt", std::string(5u << 20, '\n'));
  const struct {
    std::string script;
    const char* says;
  } cases[] = {
      {"/dev/zero", "/dev/zero: cannot read the script file: scripts may hold 4 MiB"},
      {inc.string(), ":2: cannot read included file '/dev/zero': scripts may hold 4 MiB"},
      {big.string(), "scripts may hold 4 MiB"},
      {Write("w.txt", "wait 1e30\n").string(), ":1: bad number '1e30' for seconds"},
      {Write("h.txt", "hold @1,1 99999999\n").string(), ":1: bad number '99999999' for seconds"},
      {Write("p.txt", "tap @1e20,5\n").string(), ":1: bad screen point '@1e20,5'"},
  };
  for (const auto& c : cases) {
    const Outcome o = Run(Headless("x") + "--script '" + c.script + "'", "exec timeout 60 env ");
    EXPECT_EQ(o.code, 2) << c.script << ": " << o.err;
    EXPECT_NE(o.err.find(c.says), std::string::npos) << c.script << ": " << o.err;
    EXPECT_FALSE(fs::exists(dir_ / "x")) << c.script << " started the game";
  }
}

// Two copies on one data folder would each keep their own picture of the store and undo each
// other's progress: the second one says who holds the folder and exits with 1, writing nothing.
TEST_F(CliTest, ASecondCopyOnTheSameDataFolderRefusesToStart) {
  const fs::path data = dir_ / "shared";
  const fs::path idle = Write("idle.txt", "level 1\nwait 120\n");
  const std::string first = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" +
                            std::string(BRIMBLE_BINARY) + "' --headless --data-dir '" +
                            data.string() + "' --script '" + idle.string() +
                            "' >/dev/null 2>&1 & echo $! >'" + (dir_ / "pid").string() + "'";
  ASSERT_EQ(std::system(first.c_str()), 0);
  const int pid = std::stoi(ReadAll(dir_ / "pid"));
  // The first copy holds the folder once it has written its process id into the lock.
  for (int i = 0; i < 600 && ReadAll(data / "brimble.lock").empty(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_EQ(ReadAll(data / "brimble.lock"), std::to_string(pid) + "\n");
  const fs::path quick = Write("quick.txt", "frames 1\n");
  const Outcome o = Run("--headless --data-dir '" + data.string() + "' --script '" +
                        quick.string() + "'");
  EXPECT_EQ(o.code, 1) << o.err;
  EXPECT_NE(o.err.find("brimble: another copy of the game is already using the data folder " +
                       data.string() + " (process " + std::to_string(pid) + "); close it first"),
            std::string::npos)
      << o.err;
  EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
  ::kill(pid, SIGKILL);
  // A killed holder leaves no lock behind (the kernel drops it as the process ends): the next
  // start runs.
  const int fd = ::open((data / "brimble.lock").c_str(), O_RDWR);
  for (int i = 0; i < 500 && ::flock(fd, LOCK_EX | LOCK_NB) != 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ::close(fd);
  EXPECT_EQ(Run("--headless --data-dir '" + data.string() + "' --script '" + quick.string() + "'")
                .code,
            0);
}

// Starts a copy that idles on `data` for a while and waits until it holds the folder; its pid.
int StartIdleCopy(const fs::path& dir, const fs::path& data, const fs::path& script) {
  const std::string first = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" +
                            std::string(BRIMBLE_BINARY) + "' --headless --data-dir '" +
                            data.string() + "' --script '" + script.string() +
                            "' >/dev/null 2>&1 & echo $! >'" + (dir / "pid").string() + "'";
  if (std::system(first.c_str()) != 0) return -1;
  const int pid = std::stoi(ReadAll(dir / "pid"));
  for (int i = 0; i < 600 && !fs::exists(data / "brimble.log"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  return pid;
}

// A lock file that cannot be opened for writing (here a folder of that name) still locks: the
// second copy was let through in silence, and two copies ran on one store.
TEST_F(CliTest, ALockFileThatCannotBeWrittenStillKeepsASecondCopyOut) {
  const fs::path data = dir_ / "shared";
  fs::create_directories(data / "brimble.lock");
  const int pid = StartIdleCopy(dir_, data, Write("idle.txt", "level 1\nwait 300\n"));
  ASSERT_GT(pid, 0);
  const Outcome o = Run("--headless --data-dir '" + data.string() + "' --script '" +
                        Write("quick.txt", "frames 1\n").string() + "'");
  ::kill(pid, SIGKILL);
  EXPECT_EQ(o.code, 1) << o.err;
  EXPECT_NE(o.err.find("another copy of the game is already using the data folder"),
            std::string::npos)
      << o.err;
}

// Opened from a reminder while the game already runs: the running copy is brought forward and
// hears which reminder opened it, and the new one leaves quietly instead of failing.
TEST_F(CliTest, AReminderOpenedWhileTheGameRunsIsPassedToTheRunningCopy) {
  const fs::path data = dir_ / "shared";
  const int pid = StartIdleCopy(dir_, data, Write("idle.txt", "level 1\nwait 300\n"));
  ASSERT_GT(pid, 0);
  const Outcome o = Run("--headless --data-dir '" + data.string() + "' --from-reminder 7");
  EXPECT_EQ(o.code, 0) << o.err;
  EXPECT_NE(o.err.find("brimble: the game is already open; it is brought forward"),
            std::string::npos)
      << o.err;
  bool heard = false;
  for (int i = 0; i < 100 && !heard; ++i) {
    heard = ReadAll(data / "brimble.log").find("notifications: opened from reminder 7") !=
            std::string::npos;
    if (!heard) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ::kill(pid, SIGKILL);
  EXPECT_TRUE(heard) << ReadAll(data / "brimble.log");
}

// Without a display and without --headless the program cannot show the game: it says so and
// exits with 1 rather than playing to an invisible window until it is killed.
TEST_F(CliTest, NoDisplayWithoutHeadlessExitsWith1) {
  const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "
                          "SDL_AUDIODRIVER=dummy timeout 60 '" +
                          std::string(BRIMBLE_BINARY) + "' --data-dir '" +
                          (dir_ / "d").string() + "' 2>'" + (dir_ / "err.txt").string() + "'";
  const int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1) << "124 means it ran until the timeout";
  const std::string err = ReadAll(dir_ / "err.txt");
  EXPECT_NE(err.find("brimble: no display to open the window on"), std::string::npos) << err;
  EXPECT_NE(err.find("--headless"), std::string::npos) << err;
}

TEST_F(CliTest, DumpSettingsShowsWhatAFirstRunStoredAndASecondRunKeeps) {
  const fs::path idle = Write("idle.txt", "wait 0.5\n");
  Outcome first = Run(Headless("data") + "--dump-settings --script '" + idle.string() + "'");
  ASSERT_EQ(first.code, 0) << first.err;
  ASSERT_EQ(std::count(first.out.begin(), first.out.end(), '\n'), 1)
      << "one JSON line: " << first.out;
  const auto settings = nlohmann::json::parse(first.out);
  ASSERT_TRUE(settings.is_object());
  // A first run stores the level records, one per level with two locked hints, and nothing yet
  // about progress.
  ASSERT_TRUE(settings.contains("LevelDataJsonKey"));
  ASSERT_TRUE(settings["LevelDataJsonKey"].is_string());
  const auto records = nlohmann::json::parse(settings["LevelDataJsonKey"].get<std::string>());
  ASSERT_TRUE(records.is_array());
  ASSERT_GE(records.size(), 1u);
  EXPECT_EQ(records[0]["number"], 1);
  EXPECT_EQ(records[0]["hints"].size(), 2u);
  EXPECT_FALSE(settings.contains("levelNumber"));
  EXPECT_FALSE(settings.contains("QuickLevelIndex"));

  // Opening level 1 in a second process records it for the quick-start button; the records
  // written by the first run are read back, not rebuilt.
  const fs::path open = Write("open.txt", "level 1\nwait 0.5\n");
  Outcome second = Run(Headless("data") + "--dump-settings --script '" + open.string() + "'");
  ASSERT_EQ(second.code, 0) << second.err;
  const auto after = nlohmann::json::parse(second.out);
  EXPECT_TRUE(after["QuickLevelIndex"].is_number_integer()) << second.out;
  EXPECT_EQ(after["QuickLevelIndex"], 0);
  EXPECT_EQ(after["LevelDataJsonKey"], settings["LevelDataJsonKey"]);
}

// A content fault found while the game starts (here a broken level-text resource in an altered
// copy of the assets) stops every mode with exit code 1 and the resource named, and stores
// nothing as if the game had run.
TEST_F(CliTest, AGameThatCannotStartExitsWith1NamingTheResource) {
  const fs::path assets = dir_ / "assets";
  fs::copy(fs::path(BRIMBLE_FIXTURES_DIR) / "../../assets", assets, fs::copy_options::recursive);
  std::ofstream(assets / "Resources/Xml/Brimble2.xml", std::ios::trunc)
      << "<Strings>\n  <Level id=\"0\" number=\"1\">\n    <Text id=\"0\" "
         "text_cn=\"x\"\n</Strings>\n";
  const fs::path script = Write("wait.txt", "wait 1\n");
  const std::string env = "BRIMBLE_ASSETS='" + assets.string() + "' ";
  struct Mode {
    const char* name;
    std::string args;
  } modes[] = {
      {"script",
       "--headless --data-dir '" + (dir_ / "d1").string() + "' --script '" + script.string() + "'"},
      {"tour", "--tour --data-dir '" + (dir_ / "d2").string() + "'"},
      {"headless play", "--headless --data-dir '" + (dir_ / "d3").string() + "'"},
  };
  for (const auto& m : modes) {
    const Outcome o = Run(m.args, env);
    EXPECT_EQ(o.code, 1) << m.name << "\n" << o.err;
    EXPECT_NE(o.err.find("brimble: the game cannot start: "), std::string::npos) << m.name << "\n"
                                                                                 << o.err;
    EXPECT_NE(o.err.find("Brimble2.xml:4"), std::string::npos)
        << m.name << " names the resource and line\n"
        << o.err;
  }
}

}  // namespace
