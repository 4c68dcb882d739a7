// Two fingers with the mouse in a real window: the shipped game in an SDL window on a private X
// server (Xvfb), driven by real X pointer events from xdotool, as a player at a desktop drives it.
// The right button pins a second finger where it is pressed; a left-button drag then moves the
// first. On level 35 that is how the boat is rowed: one finger on each oar, both pulled back.
// Skipped, with the reason, on a machine without Xvfb or xdotool (CI installs both).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/files/Log.h"
#include "engine/files/SettingsStore.h"
#include "engine/platform/App.h"
#include "engine/platform/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "game/framework/ZepKit.h"
#include "tests/game/test_framework_fixture.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
// SDL opens the X client libraries itself and closes them at quit: what they keep for the
// connection is then unreachable from any loaded code, and LeakSanitizer, which cannot even name
// the unloaded code, would call it the test's leak. What this test's own thread allocates while
// the window is open is left out of the leak check; the other tests check the game's code.
#define BRIMBLE_WINDOW_LEAKS_IGNORED_BEGIN __lsan_disable()
#define BRIMBLE_WINDOW_LEAKS_IGNORED_END __lsan_enable()
#else
#define BRIMBLE_WINDOW_LEAKS_IGNORED_BEGIN
#define BRIMBLE_WINDOW_LEAKS_IGNORED_END
#endif

namespace brimble::testing {
namespace {

namespace fs = std::filesystem;

bool OnPath(const char* tool) {
  const std::string cmd = std::string("command -v ") + tool + " >/dev/null 2>&1";
  return std::system(cmd.c_str()) == 0;
}

// A private X server on a display number of its own choosing (-displayfd), ended with the test.
class PrivateDisplay {
 public:
  bool Start(std::string& why) {
    int fds[2];
    if (::pipe(fds) != 0) {
      why = "no pipe for Xvfb";
      return false;
    }
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(fds[0]);
      const int devnull = ::open("/dev/null", O_WRONLY);
      if (devnull >= 0) {
        ::dup2(devnull, 1);
        ::dup2(devnull, 2);
      }
      const std::string fd = std::to_string(fds[1]);
      ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "800x1100x24", "-nolisten",
               "tcp", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(fds[1]);
    if (pid_ < 0) {
      ::close(fds[0]);
      why = "cannot start Xvfb";
      return false;
    }
    std::string number;
    char c = 0;
    while (::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(fds[0]);
    if (number.empty()) {
      why = "Xvfb named no display";
      return false;
    }
    name_ = ":" + number;
    return true;
  }
  ~PrivateDisplay() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  const std::string& Name() const { return name_; }

 private:
  pid_t pid_ = -1;
  std::string name_;
};

class WindowRowing : public GameWorld {
 protected:
  void SetUp() override {
    for (const char* tool : {"Xvfb", "xdotool"})
      if (!OnPath(tool))
        GTEST_SKIP() << tool << " is not installed (scripts/install-deps.sh installs it)";
    std::string why;
    if (!display_.Start(why)) GTEST_SKIP() << why;
    BRIMBLE_WINDOW_LEAKS_IGNORED_BEGIN;
    GameWorld::SetUp();
    for (const char* name : kEnvironment)
      if (const char* v = std::getenv(name)) saved_[name] = v;
    setenv("DISPLAY", display_.Name().c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");  // CI asks for the offscreen driver; this test wants X
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    Log::SetStderr(false);
    // A player who has reached the last levels; the App opens the store of its own data folder.
    SettingsStore::Get().SetInt("levelNumber", 40);
    SettingsStore::Get().Close();
  }
  void TearDown() override {
    if (!display_.Name().empty()) {
      App::Shutdown();
      Device::SetHeadless(true);
      Log::SetStderr(true);
      for (const char* name : kEnvironment) {
        auto it = saved_.find(name);
        if (it == saved_.end())
          unsetenv(name);
        else
          setenv(name, it->second.c_str(), 1);
      }
      GameWorld::TearDown();
      BRIMBLE_WINDOW_LEAKS_IGNORED_END;
    }
  }

  static void Steps(int n) {
    for (int i = 0; i < n; ++i) ASSERT_TRUE(App::Step());
  }
  static void Click(const std::string& path) {
    SceneObject* o = Find(path);
    ASSERT_NE(o, nullptr) << path;
    Button* b = o->GetComponent<Button>();
    ASSERT_NE(b, nullptr) << path;
    b->Click();
    Steps(2);
  }
  // The middle of an object in the window's own coordinates (points, y down).
  static std::string At(const std::string& path) {
    SceneObject* o = Find(path);
    EXPECT_NE(o, nullptr) << path;
    if (!o) return "0 0";
    const Vec2 c = EventSystem::ScreenRectOf(*o).Center();
    return std::to_string(static_cast<int>(c.x)) + " " +
           std::to_string(Device::ScreenHeight() - static_cast<int>(c.y));
  }
  // Runs `xdotool ARGS` against the game's window while the game keeps running frames, then
  // `after` seconds more.
  void Xdotool(const std::string& args, double after) {
    const std::string cmd = "xdotool " + args + " >/dev/null 2>&1";
    std::atomic<bool> done{false};
    std::atomic<int> rc{0};
    std::thread t([&] {
      rc = std::system(cmd.c_str());
      done = true;
    });
    while (!done) ASSERT_TRUE(App::Step());
    t.join();
    EXPECT_EQ(rc, 0) << cmd;
    Steps(static_cast<int>(after * 60));
  }
  // Saves what the X screen shows when BRIMBLE_WINDOW_SHOTS names a folder (for a person to look).
  static void Shot(const char* name) {
    const char* to = std::getenv("BRIMBLE_WINDOW_SHOTS");
    if (!to || !OnPath("import")) return;
    const std::string cmd = std::string("import -window root ") + to + "/" + name + ".png";
    std::thread t([&] { (void)std::system(cmd.c_str()); });
    // The game keeps drawing while the picture is taken.
    for (int i = 0; i < 30; ++i) (void)App::Step();
    t.join();
  }

  static constexpr const char* kEnvironment[] = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER",
                                                 "SDL_AUDIODRIVER", "SDL_RENDER_DRIVER"};
  std::map<std::string, std::string> saved_;
  PrivateDisplay display_;
};

TEST_F(WindowRowing, TheRightButtonOnOneOarAndALeftDragOnTheOtherRowTheBoat) {
  for (const char* size : {"540x960", "720x960"}) {
    SCOPED_TRACE(size);
    ResetGameState();
    AppOptions o;
    o.dataFolder = dir;
    o.vsync = false;
    o.language = ZepKit::kEnglish;
    std::sscanf(size, "%dx%d", &o.screenWidth, &o.screenHeight);
    std::string error;
    ASSERT_TRUE(App::Init(o, error)) << error;
    Steps(10);
    if (Find("[UI]/DailyRewardPanel")) {
      Click("DailyRewardPanel/Card/SignInBtn");
      Steps(90);
    }
    Click("StartPanel/LevelBtn");
    // The rowing level's file is Level35; in the order of play it is the 38th button.
    Click("ScrollContent/Level38");
    Steps(150);  // the level's entrance is over
    ASSERT_NE(Find("Level35/Game/Boat"), nullptr);
    const std::string w =
        "--window $(xdotool search --sync --pid " + std::to_string(::getpid()) + " | head -1)";
    const std::string oarL = At("Level35/Game/Boat/OarL");
    const std::string oarR = At("Level35/Game/Boat/OarR");
    const int leftX = std::stoi(oarL), leftY = std::stoi(oarL.substr(oarL.find(' ') + 1));
    const int rightX = std::stoi(oarR), rightY = std::stoi(oarR.substr(oarR.find(' ') + 1));
    Log::Capture log;
    // The right button pins a finger on the right oar; the mouse travels over to the left one as
    // a hand moves it, and the left button goes down where that oar is.
    std::string travel = "mousemove " + w + " " + oarR + " sleep 0.2 mousedown 3 sleep 0.2 ";
    for (int i = 1; i <= 8; ++i)
      travel += "mousemove " + w + " " + std::to_string(rightX + (leftX - rightX) * i / 8) + " " +
                std::to_string(rightY + (leftY - rightY) * i / 8) + " sleep 0.03 ";
    Xdotool(travel + "sleep 0.2 mousedown 1 sleep 0.1", 0.1);
    std::string drag;
    for (int dy = 12; dy <= 120; dy += 12)
      drag += "mousemove " + w + " " + std::to_string(leftX) + " " + std::to_string(leftY + dy) +
              " sleep 0.03 ";
    Xdotool(drag, 0.1);
    Shot((std::string("rowing-") + size + "-pulled").c_str());
    Xdotool("mouseup 1 sleep 0.2 mouseup 3", 0.5);
    Shot((std::string("rowing-") + size + "-rowed").c_str());
    Steps(200);  // the boat crosses; the level completes 2.2 s after the stroke
    EXPECT_TRUE(log.Has("AudioManager:PlaySFXsplash")) << "both oars pulled together";
    EXPECT_TRUE(log.Has("LevelCompleted"));
    Shot((std::string("rowing-") + size + "-won").c_str());
    App::Shutdown();
  }
}

}  // namespace
}  // namespace brimble::testing
