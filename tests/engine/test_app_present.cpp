// What reaches the screen: a window is drawn and presented only when what it would show
// changed, and a headless run draws only the frames it saves, pixel for pixel as a run that drew
// every frame.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/files/Log.h"
#include "engine/files/Resources.h"
#include "engine/platform/App.h"
#include "engine/platform/Device.h"
#include "engine/platform/PixelImage.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace brimble {
namespace {

namespace fs = std::filesystem;

class AppPresentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Engine::Get().Reset();
    dir_ = fs::temp_directory_path() /
           ("brimble-present-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    Log::SetStderr(false);
  }
  void TearDown() override {
    App::Shutdown();
    Resources::SetRoot(BRIMBLE_ASSETS_DIR);
    Engine::Get().Reset();
    Device::Reset();
    Log::SetStderr(true);
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("SDL_RENDER_DRIVER");
    unsetenv("SDL_FRAMEBUFFER_ACCELERATION");
    fs::remove_all(dir_);
  }
  // A window on SDL's offscreen driver with the software renderer: everything a real window
  // does but the display.
  void StartWindowed(bool keyHelp = false) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
    Resources::SetRoot(BRIMBLE_FIXTURES_DIR);
    AppOptions o;
    o.scene = "app/Still";
    o.dataFolder = dir_;
    o.vsync = false;
    o.keyHelp = keyHelp;  // its start-up tip goes away by itself after a few seconds
    o.screenWidth = 270;
    o.screenHeight = 480;
    std::string error;
    ASSERT_TRUE(App::Init(o, error)) << error;
    Time::targetFrameRate = 100000;  // unpaced: the test needs frames, not seconds
  }
  static SceneObject* Find(const char* name) {
    SceneObject* o = Scene::Get().Find(name);
    EXPECT_NE(o, nullptr) << name;
    return o;
  }
  // Steps `n` frames and returns how many of them were presented.
  static long long Presented(int n) {
    const long long before = App::FramesPresented();
    for (int i = 0; i < n; ++i) EXPECT_TRUE(App::Step());
    return App::FramesPresented() - before;
  }
  fs::path dir_;
};

TEST_F(AppPresentTest, AWindowPresentsOnlyFramesThatShowSomethingNew) {
  StartWindowed();
  EXPECT_EQ(Presented(1), 1) << "the first frame";
  EXPECT_EQ(Presented(30), 0) << "an unchanged scene presents nothing";

  SceneObject* back = Find("Back");
  SceneObject* front = Find("Front");
  SceneObject* bar = Find("Bar");
  Text* label = Find("Label")->GetComponent<Text>();
  ASSERT_TRUE(back && front && bar && label);
  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  const Change changes[] = {
      {"position", [&] { front->SetLocalPosition({120, 0, 0}); }},
      {"scale", [&] { front->SetLocalScale({1.5f, 1.5f, 1}); }},
      {"sprite", [&] { back->GetComponent<Image>()->SetSprite(Sprite{"ui_halves"}); }},
      {"colour", [&] { back->GetComponent<Image>()->SetColor({0.2f, 0.9f, 0.2f, 1}); }},
      {"alpha", [&] { back->GetComponent<Image>()->SetAlpha(0.5f); }},
      {"fill", [&] { bar->GetComponent<Image>()->SetFillAmount(0.75f); }},
      {"text", [&] { label->SetText("Moved"); }},
      {"font size", [&] { label->SetFontSize(30); }},
      {"active off", [&] { front->SetActive(false); }},
      {"active on", [&] { front->SetActive(true); }},
      {"sibling order", [&] { back->SetAsLastSibling(); }},
      {"component enabled", [&] { bar->GetComponent<Image>()->SetEnabled(false); }},
  };
  for (const Change& c : changes) {
    c.apply();
    EXPECT_EQ(Presented(1), 1) << c.what << " is drawn in the frame it changed";
    EXPECT_EQ(Presented(5), 0) << "after " << c.what << ", the still scene presents nothing";
  }

  // Setting what is already there changes no pixel.
  front->SetActive(true);
  label->SetText("Moved");
  EXPECT_EQ(Presented(3), 0);

  // A window whose pixels were lost is drawn again, changed or not.
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_EXPOSED;
  SDL_PushEvent(&e);
  EXPECT_EQ(Presented(1), 1) << "exposed";
  App::SetScreenSize(300, 500);
  EXPECT_EQ(Presented(1), 1) << "resized";
  EXPECT_EQ(Presented(5), 0);

  // Something moving every frame is drawn every frame, and the desktop overlays count too.
  const auto moving = Scene::Get().AddHook(
      FramePhase::Tweens, [&] { back->SetLocalPosition(back->LocalPosition() + Vec3{1, 0, 0}); });
  EXPECT_EQ(Presented(10), 10);
  Scene::Get().RemoveHook(moving);
  EXPECT_EQ(Presented(1), 0);
}

TEST_F(AppPresentTest, TheDesktopOverlaysAboveTheGameAreDrawnWhenTheyChange) {
  StartWindowed(true);  // with the key list and its start-up tip, which shows for seconds
  EXPECT_EQ(Presented(3), 1);
  App::SetHelpVisible(true);
  EXPECT_EQ(Presented(1), 1) << "the key list shown";
  EXPECT_EQ(Presented(3), 0);
  App::SetHelpVisible(false);
  EXPECT_EQ(Presented(1), 1) << "the key list put away";
  EXPECT_EQ(Presented(3), 0);
}

TEST_F(AppPresentTest, AWindowShowsWhatChangedEvenWhenFramesWereSkipped) {
  StartWindowed();
  EXPECT_EQ(Presented(10), 1);
  // A screenshot asked for during a frame draws that frame, changed or not.
  const fs::path shot = dir_ / "still.png";
  const auto hook =
      Scene::Get().AddHook(FramePhase::Messages, [&] { Device::SaveScreenshot(shot); });
  EXPECT_EQ(Presented(1), 1);
  Scene::Get().RemoveHook(hook);
  PixelImage img;
  std::string error;
  ASSERT_TRUE(ReadImage(shot, img, &error)) << error;
  // The front box (blue) over the back one (red) where they overlap, at the screen's middle.
  const Rgba mid = img.At(135, 240);
  EXPECT_EQ(mid.b, 0xE0);
  EXPECT_EQ(mid.r, 0x30);
}

// Runs the game's own start for `frames` frames headless and saves what the screen shows then.
void HeadlessShot(bool everyFrame, int frames, const fs::path& dir, const fs::path& shot,
                  long long* presented) {
  Resources::SetRoot(BRIMBLE_ASSETS_DIR);
  AppOptions o;
  o.headless = true;
  o.dataFolder = dir;
  o.screenWidth = 360;
  o.screenHeight = 640;
  o.presentEveryFrame = everyFrame;
  std::string error;
  ASSERT_TRUE(App::Init(o, error)) << error;
  for (int i = 0; i < frames; ++i) ASSERT_TRUE(App::Step());
  *presented = App::FramesPresented();
  ASSERT_TRUE(Device::SaveScreenshot(shot, &error)) << error;
  App::Shutdown();
  Engine::Get().Reset();
}

TEST_F(AppPresentTest, HeadlessScreenshotsAfterUndrawnFramesMatchARunThatDrewEveryFrame) {
  // The start screen's entrance moves, scales and fades pictures and labels: the caches see a
  // different frame each time, which is where an undrawn run could drift from a drawn one.
  long long lazy = -1, eager = -1;
  for (int frames : {1, 45, 150}) {
    const fs::path a = dir_ / ("lazy-" + std::to_string(frames) + ".png");
    const fs::path b = dir_ / ("eager-" + std::to_string(frames) + ".png");
    HeadlessShot(false, frames, dir_ / "lazy", a, &lazy);
    HeadlessShot(true, frames, dir_ / "eager", b, &eager);
    EXPECT_EQ(lazy, 0) << "nothing drawn before the screenshot";
    EXPECT_EQ(eager, frames);
    PixelImage pa, pb;
    std::string error;
    ASSERT_TRUE(ReadImage(a, pa, &error)) << error;
    ASSERT_TRUE(ReadImage(b, pb, &error)) << error;
    ASSERT_EQ(pa.width, pb.width);
    ASSERT_EQ(pa.height, pb.height);
    int differing = 0, coloured = 0;
    for (int y = 0; y < pa.height; ++y)
      for (int x = 0; x < pa.width; ++x) {
        const Rgba p = pa.At(x, y), q = pb.At(x, y);
        differing += p.r != q.r || p.g != q.g || p.b != q.b || p.a != q.a;
        coloured += p.r + p.g + p.b > 0;
      }
    EXPECT_EQ(differing, 0) << "after " << frames << " frames";
    EXPECT_GT(coloured, pa.width * pa.height / 2) << "the start screen is on the picture";
  }
}

}  // namespace
}  // namespace brimble
