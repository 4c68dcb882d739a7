// The debug overlay and the tester's panel in the shipped game, run by the App headless: a --debug
// run alone has them (F2 there hides and shows them again; in a player's run F2 opens nothing and
// no key can be had from it), the numbers it shows, the key label following the balance and the
// test button flying one key to the counter through the real fly-in.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/files/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/App.h"
#include "engine/platform/Device.h"
#include "engine/platform/HelpOverlay.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/debug/TestPanel.h"
#include "game/economy/CoinManager.h"
#include "tests/game/test_framework_fixture.h"

namespace brimble::testing {
namespace {

class DebugTools : public GameWorld {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    GameWorld::SetUp();
    Log::SetStderr(false);
    SettingsStore::Get().Close();  // the App opens the store of its own data folder
    options_.headless = true;
    options_.dataFolder = dir;
    options_.language = ZepKit::kEnglish;
    options_.screenWidth = 360;  // small: the frames are drawn for real
    options_.screenHeight = 640;
  }
  void TearDown() override {
    App::Shutdown();
    Log::SetStderr(true);
    GameWorld::TearDown();
  }
  void Start() {
    std::string error;
    ASSERT_TRUE(App::Init(options_, error)) << error;
    Steps(2);
  }
  static void Steps(int n) {
    for (int i = 0; i < n; ++i) ASSERT_TRUE(App::Step());
  }
  static void F2() {
    Input::FeedKey(Key::F2, true);
    Input::FeedKey(Key::F2, false);
    Steps(2);
  }
  static void TapOnce(const std::string& path) {
    SceneObject* o = Find(path);
    ASSERT_NE(o, nullptr) << path;
    const Vec2 at = EventSystem::ScreenRectOf(*o).Center();
    Input::FeedPointer(0, at, true);
    Input::FeedPointer(0, at, false);
    Steps(2);
  }

  AppOptions options_;
};

TEST_F(DebugTools, InADebugRunF2HidesAndShowsTheOverlayWithTrueNumbersKeysAndAFlyIn) {
  options_.debug = true;
  Start();
  ASSERT_TRUE(App::DebugVisible());
  F2();
  EXPECT_FALSE(App::DebugVisible());
  EXPECT_EQ(Find("[UI]/TestPanel"), nullptr) << "nothing of it is live while off";

  F2();
  ASSERT_TRUE(App::DebugVisible());
  ASSERT_NE(Find("[UI]/TestPanel"), nullptr);
  Steps(70);  // a whole second of frames, and a refresh after it
  const App::FrameTimes f = App::LastFrame();
  EXPECT_FLOAT_EQ(f.fps, 60.f) << "headless runs exactly 60 frames a second";
  EXPECT_FLOAT_EQ(f.frameMs, 1000.f / 60.f);
  EXPECT_GT(f.workMs, 0.f);
  const std::string stats = TextOf("TestPanel/Stats");
  EXPECT_EQ(stats.rfind("60 fps  work ", 0), 0u) << stats;
  EXPECT_NE(stats.find("frame 16.67 ms"), std::string::npos) << stats;
  EXPECT_NE(stats.find(Device::Model() + "  360x640  English"), std::string::npos) << stats;

  // The key label is the balance, and the button flies one key in.
  const int before = CoinManager::coin();
  EXPECT_EQ(TextOf("TestKeys/KeyCount"), std::to_string(before));
  TapOnce("TestPanel/FlyBtn");
  EXPECT_EQ(CoinManager::coin(), before + 1) << "stored as the key starts flying";
  EXPECT_EQ(TextOf("TestKeys/KeyCount"), std::to_string(before)) << "shown as it arrives";
  Steps(75);
  EXPECT_EQ(CoinManager::coin(), before + 1);
  EXPECT_EQ(TextOf("TestKeys/KeyCount"), std::to_string(before + 1));

  F2();
  EXPECT_FALSE(App::DebugVisible());
  EXPECT_EQ(Find("[UI]/TestPanel"), nullptr);
}

TEST_F(DebugTools, APlayersRunHasNeitherTheTestPanelNorItsFreeKeys) {
  Start();
  const int before = CoinManager::coin();
  for (int i = 0; i < 3; ++i) {
    F2();
    EXPECT_FALSE(App::DebugVisible()) << "F2 press " << i + 1;
    EXPECT_EQ(Find("[UI]/TestPanel"), nullptr) << "F2 press " << i + 1;
    if (Find("TestPanel/FlyBtn")) TapOnce("TestPanel/FlyBtn");  // what a player would try
  }
  App::SetDebugVisible(true);  // nothing else can turn it on either
  Steps(2);
  EXPECT_FALSE(App::DebugVisible());
  EXPECT_EQ(Find("[UI]/TestPanel"), nullptr);
  Steps(75);
  EXPECT_EQ(CoinManager::coin(), before);
}

TEST_F(DebugTools, TheCommandLineSwitchShowsItFromTheStart) {
  options_.debug = true;
  Start();
  EXPECT_TRUE(App::DebugVisible());
  EXPECT_NE(Find("[UI]/TestPanel"), nullptr);
}

TEST(DebugKeyHelp, TheKeyListNamesF2InADebugRunOnly) {
  for (bool chinese : {false, true})
    for (bool debugRun : {false, true}) {
      const auto keys = HelpOverlay::Keys(chinese, debugRun);
      EXPECT_EQ(std::count(keys.begin(), keys.end(), "F2"), debugRun ? 1 : 0)
          << (chinese ? "Chinese" : "English") << (debugRun ? ", debug run" : ", player's run");
      EXPECT_EQ(std::count(keys.begin(), keys.end(), "F3"), 1) << "the other keys stay";
    }
}

TEST(DebugStats, TheTextRoundsTheNumbersAndNamesTheDevice) {
  struct Case {
    float fps, work, frame;
    const char* text;
  } cases[] = {
      {59.6f, 0.4321f, 16.666f, "60 fps  work 0.43 ms  frame 16.67 ms\nPhone  1080x2400  中文"},
      {12.f, 80.f, 83.3333f, "12 fps  work 80.00 ms  frame 83.33 ms\nPhone  1080x2400  中文"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TestPanel::StatsText(c.fps, c.work, c.frame, "Phone", 1080, 2400, "中文"), c.text);
}

}  // namespace
}  // namespace brimble::testing
