// The window between runs: it opens at the size it was left at (a small file of its own in the
// data folder), a damaged or absurd file is only warned about, and full screen is remembered and
// left again at the same window size; and the sound device waits for the first picture.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/files/Log.h"
#include "engine/platform/App.h"
#include "engine/platform/Device.h"
#include "engine/platform/WindowState.h"
#include "tests/read_all.h"

namespace brimble {
namespace {

namespace fs = std::filesystem;

class AppWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // A window without a GL driver behind it: the driver keeps memory it never gives back.
    setenv("SDL_RENDER_DRIVER", "software", 1);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
    dir_ = fs::temp_directory_path() / ("brimble-window-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    Log::SetStderr(false);
  }
  void TearDown() override {
    App::Shutdown();
    Engine::Get().Reset();
    Device::Reset();
    Log::SetStderr(true);
    unsetenv("SDL_RENDER_DRIVER");
    unsetenv("SDL_FRAMEBUFFER_ACCELERATION");
    fs::remove_all(dir_);
  }
  // A windowed start (not headless) with no size asked for, as a player's start.
  void Start() {
    AppOptions o;
    o.scene = "";
    o.dataFolder = dir_;
    o.vsync = false;
    std::string error;
    ASSERT_TRUE(App::Init(o, error)) << error;
  }
  nlohmann::json Kept() const {
    return nlohmann::json::parse(test::ReadAll(dir_ / WindowState::kFileName));
  }
  fs::path dir_;
};

TEST_F(AppWindowTest, TheWindowOpensAtTheSizeItWasLeftAt) {
  Start();
  const int defaultW = Device::ScreenWidth(), defaultH = Device::ScreenHeight();
  App::SetScreenSize(400, 700);  // the player drags the corner
  App::Shutdown();
  EXPECT_EQ(Kept(), (nlohmann::json{{"width", 400}, {"height", 700}, {"fullscreen", false}}));
  Start();
  EXPECT_EQ(Device::ScreenWidth(), 400);
  EXPECT_EQ(Device::ScreenHeight(), 700);
  App::Shutdown();

  struct Case {
    const char* name;
    const char* file;
  } cases[] = {{"not JSON", "{width: 4"},
               {"no height", R"({"width": 400})"},
               {"zero", R"({"width": 0, "height": 700})"},
               {"huge", R"({"width": 400, "height": 99999})"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(dir_ / WindowState::kFileName) << c.file;
    Log::Capture log;
    Start();
    EXPECT_EQ(Device::ScreenWidth(), defaultW);
    EXPECT_EQ(Device::ScreenHeight(), defaultH);
    bool warned = false;
    for (const auto& l : log.Lines()) warned |= l.find("window.json") != std::string::npos;
    EXPECT_TRUE(warned);
    App::Shutdown();
  }
}

TEST_F(AppWindowTest, FullScreenIsRememberedAndLeftAtTheSameWindowSize) {
  Start();
  App::SetScreenSize(360, 640);
  App::ToggleFullscreen();
  ASSERT_TRUE(App::Fullscreen());
  App::Shutdown();
  EXPECT_EQ(Kept(), (nlohmann::json{{"width", 360}, {"height", 640}, {"fullscreen", true}}));

  Start();
  EXPECT_TRUE(App::Fullscreen());
  App::ToggleFullscreen();
  EXPECT_FALSE(App::Fullscreen());
  EXPECT_EQ(Device::ScreenWidth(), 360);  // the same size, so the same scale and layout
  EXPECT_EQ(Device::ScreenHeight(), 640);
}

TEST_F(AppWindowTest, ClosingTheWindowQuitsAsTheGameQuitsAndKeepsItsSize) {
  Start();
  App::SetScreenSize(360, 640);
  int quits = 0;
  App::AddQuitListener([&] { ++quits; });
  ASSERT_TRUE(App::Step());
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_CLOSE;
  SDL_PushEvent(&e);
  EXPECT_FALSE(App::Step());
  EXPECT_TRUE(App::QuitRequested());
  App::Shutdown();
  EXPECT_EQ(quits, 1);  // the quit rules ran, as for any other way out
  EXPECT_EQ(Kept().at("width"), 360);
}

TEST_F(AppWindowTest, HeadlessRunsNeitherReadNorWriteTheWindowFile) {
  std::ofstream(dir_ / WindowState::kFileName) << R"({"width": 400, "height": 700})";
  AppOptions o;
  o.headless = true;
  o.scene = "";
  o.dataFolder = dir_;
  std::string error;
  ASSERT_TRUE(App::Init(o, error)) << error;
  EXPECT_EQ(Device::ScreenWidth(), 1080);
  App::Shutdown();
  EXPECT_EQ(test::ReadAll(dir_ / WindowState::kFileName), R"({"width": 400, "height": 700})");
}

// The first picture waits for nothing it does not show: the sound device opens after it is on
// screen, and the music started while the scene loaded is heard from where it has got to.
TEST_F(AppWindowTest, TheSoundDeviceOpensOnceTheFirstPictureIsOnScreen) {
  AppOptions o;
  o.scene = "";
  o.dataFolder = dir_;
  o.vsync = false;
  int calls = 0;
  long long presentedThen = -1;
  bool audioThen = true;
  o.firstPresented = [&] {
    ++calls;
    presentedThen = App::FramesPresented();
    audioThen = App::AudioOpen();
  };
  std::string error;
  ASSERT_TRUE(App::Init(o, error)) << error;
  auto* music = Scene::Get().CreateObject("Music")->AddComponent<AudioSource>();
  music->clip = AudioClip{"sounds/music"};
  music->loop = music->stream = true;
  music->Play();
  EXPECT_FALSE(App::AudioOpen());
  EXPECT_EQ(App::FramesPresented(), 0);
  App::Step();
  EXPECT_EQ(App::FramesPresented(), 1);
  EXPECT_TRUE(App::AudioOpen());
  App::Step();  // the frame's audio step finds the mixer open
  EXPECT_GE(Audio::StreamPosition(), 0.0);
  EXPECT_TRUE(music->IsPlaying());
  EXPECT_EQ(calls, 1);  // told once, with the picture on screen and the device still closed
  EXPECT_EQ(presentedThen, 1);
  EXPECT_FALSE(audioThen);
}

// A screen without sound never opens the device (nor loads the mixer's libraries): it opens with
// the first sound started, which is heard from its start.
TEST_F(AppWindowTest, TheSoundDeviceWaitsForTheFirstSound) {
  ASSERT_NO_FATAL_FAILURE(Start());
  auto* speaker = Scene::Get().CreateObject("Speaker")->AddComponent<AudioSource>();
  speaker->playOnAwake = false;
  speaker->clip = AudioClip{"sounds/success"};
  for (int i = 0; i < 3; ++i) App::Step();
  EXPECT_FALSE(App::AudioOpen());
  speaker->Play();
  EXPECT_TRUE(App::AudioOpen());
  EXPECT_EQ(Audio::PlayingChannels(), 1);
  App::Step();
  EXPECT_TRUE(speaker->IsPlaying());
  EXPECT_EQ(Audio::PlayingChannels(), 1);
}

}  // namespace
}  // namespace brimble
