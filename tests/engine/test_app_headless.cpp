// The App run headless: start-up with a tiny scene, exact game time per frame, screenshots of
// what was drawn, resizing, focus and quit listeners, the desktop keys, and a broken scene.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Stop.h"
#include "engine/core/Time.h"
#include "engine/files/Log.h"
#include "engine/files/Resources.h"
#include "engine/files/SettingsStore.h"
#include "engine/input/Input.h"
#include "engine/platform/App.h"
#include "engine/platform/Device.h"
#include "engine/platform/PixelImage.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiRenderer.h"

namespace brimble {
namespace {

namespace fs = std::filesystem;

// Each test sets options_, calls Start(), feeds Input or changes the scene, then calls App::Step()
// and checks the state that frame left behind. Every step advances game time by exactly 1/60 s, so
// a wait is written as a number of steps, not as real time. Pictures are checked by saving a PNG
// and reading pixels back with PixelAt. App, Engine, Scene, Input and Resources are shared by the
// whole process, so SetUp and TearDown reset the engine and asset root around each test. Options
// must be changed before Start(), which hands them to App::Init.
class AppHeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Engine::Get().Reset();
    Resources::SetRoot(BRIMBLE_FIXTURES_DIR);
    // The process id and test name keep tests running side by side out of each other's folders;
    // whatever an earlier run left under the same name is removed.
    dir_ = fs::temp_directory_path() /
           ("brimble-app-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    options_.headless = true;
    options_.scene = "app/Tiny";
    options_.dataFolder = dir_;
  }
  void TearDown() override {
    // The App goes down first, while the scene and data folder it uses still exist, and the folder
    // goes last. Some tests have already called Shutdown, so it has to bear being called again.
    App::Shutdown();
    Resources::SetRoot(BRIMBLE_ASSETS_DIR);
    Engine::Get().Reset();
    fs::remove_all(dir_);
  }
  void Start() {
    std::string error;
    ASSERT_TRUE(App::Init(options_, error)) << error;
  }
  // One pixel of a saved PNG, y counted from the top of the image.
  static Rgba PixelAt(const fs::path& png, int x, int yFromTop, int* w = nullptr,
                      int* h = nullptr) {
    PixelImage img;
    std::string error;
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and this
    // function returns one.
    EXPECT_TRUE(ReadImage(png, img, &error)) << error;
    if (w) *w = img.width;
    if (h) *h = img.height;
    return img.At(x, yFromTop);
  }

  fs::path dir_;
  AppOptions options_;
};

TEST_F(AppHeadlessTest, StartsWithTheSceneAndAdvancesExactlyOneSixtiethPerStep) {
  Start();
  EXPECT_TRUE(App::Running());
  EXPECT_TRUE(App::Headless());
  EXPECT_FALSE(App::AudioOpen());
  // options_ names no size here, so these are the defaults.
  EXPECT_EQ(Device::ScreenWidth(), 1080);
  EXPECT_EQ(Device::ScreenHeight(), 1920);
  EXPECT_EQ(Canvas::ScreenSize(), (Vec2{1080, 1920}));
  ASSERT_NE(Scene::Get().Find("Box"), nullptr);
  EXPECT_EQ(SettingsStore::Get().File(), dir_ / "settings.db");
  EXPECT_TRUE(fs::exists(dir_ / "brimble.log"));

  constexpr int kSteps = 90;
  for (int i = 0; i < kSteps; ++i) {
    ASSERT_TRUE(App::Step());
    // Compared exactly, which works only because the step is fixed and not measured from a clock.
    ASSERT_EQ(Time::unscaledDeltaTime, 1.f / 60) << "step " << i;
  }
  EXPECT_EQ(Time::frameCount, kSteps);
  EXPECT_EQ(App::FramesRun(), kSteps);
  // 90 steps of 1/60 s make 1.5 s; the tolerance is for rounding in the running sum.
  EXPECT_NEAR(Time::time, kSteps / 60.0, 1e-5);
}

TEST_F(AppHeadlessTest, EachStepLaysOutAndCollectsTheUiOnceAndDrawsIt) {
  Start();
  ASSERT_TRUE(App::Step());
  // Taken after one step, so layout done at start-up stays out of the count; the four steps below
  // must then add exactly four passes.
  const long long before = UiLayoutPasses();
  constexpr int kSteps = 4;
  for (int i = 0; i < kSteps; ++i) ASSERT_TRUE(App::Step());
  EXPECT_EQ(UiLayoutPasses() - before, kSteps);
  // Five frames have run by now and the count is still 1, so Stats describes a single frame and
  // does not add up.
  EXPECT_EQ(UiRenderer::Get().Stats().graphics, 1) << "the box, drawn from the frame's list";
}

TEST_F(AppHeadlessTest, ScreenshotsShowWhatWasDrawnInsideAndOutsideAFrame) {
  Start();
  ASSERT_TRUE(App::Step());
  // The test never creates the "shots" folder, so saving has to work without it being made first.
  const fs::path outside = dir_ / "shots" / "outside.png";
  std::string error;
  ASSERT_TRUE(Device::SaveScreenshot(outside, &error)) << error;
  ASSERT_TRUE(fs::exists(outside));
  EXPECT_GT(fs::file_size(outside), 0u);
  int w = 0, h = 0;
  const Rgba centre = PixelAt(outside, 540, 960, &w, &h);
  EXPECT_EQ(w, 1080);
  EXPECT_EQ(h, 1920);
  EXPECT_EQ(centre.r, 0xE0);  // the box's colour
  EXPECT_EQ(centre.g, 0x40);
  EXPECT_EQ(centre.b, 0x30);
  const Rgba corner = PixelAt(outside, 10, 10);
  EXPECT_EQ(corner.r + corner.g + corner.b, 0);

  // Asked for during a frame (as the screenshot key does), it is written once that frame is drawn.
  const fs::path inside = dir_ / "inside.png";
  const auto hook = Scene::Get().AddHook(FramePhase::Messages, [&] {
    EXPECT_TRUE(Device::SaveScreenshot(inside));
    EXPECT_FALSE(fs::exists(inside));
  });
  ASSERT_TRUE(App::Step());
  // Removed before any further step: the hook expects the file to be absent, which would fail in
  // the next frame.
  Scene::Get().RemoveHook(hook);
  ASSERT_TRUE(fs::exists(inside));
  EXPECT_EQ(PixelAt(inside, 540, 960).r, 0xE0);

  // A place that cannot be written fails with a reason.
  fs::create_directories(dir_ / "file");
  // Despite its name, "file" is the directory just created, so no PNG can be written at that path.
  EXPECT_FALSE(Device::SaveScreenshot(dir_ / "file", &error));
  EXPECT_FALSE(error.empty());
}

TEST_F(AppHeadlessTest, ResizingPassesTheNewSizeOnAndKeepsDrawing) {
  options_.screenWidth = 540;
  options_.screenHeight = 960;
  Start();
  EXPECT_EQ(Device::ScreenWidth(), 540);
  // Device and Canvas must report the new size at once, before any step. The picture follows with
  // the next frame, where (450, 600) is the middle of 900 x 1200 and must still show the box.
  App::SetScreenSize(900, 1200);
  EXPECT_EQ(Device::ScreenWidth(), 900);
  EXPECT_EQ(Device::ScreenHeight(), 1200);
  EXPECT_EQ(Canvas::ScreenSize(), (Vec2{900, 1200}));
  ASSERT_TRUE(App::Step());
  const fs::path shot = dir_ / "resized.png";
  ASSERT_TRUE(Device::SaveScreenshot(shot));
  int w = 0, h = 0;
  EXPECT_EQ(PixelAt(shot, 450, 600, &w, &h).r, 0xE0);
  EXPECT_EQ(w, 900);
  EXPECT_EQ(h, 1200);
}

TEST_F(AppHeadlessTest, FocusListenersHearEveryChangeAndQuitListenersRunOnce) {
  Start();
  std::string heard;
  App::AddFocusListener([&](bool f) { heard += f ? 'G' : 'L'; });
  SceneObject* box = Scene::Get().Find("Box");
  int ownedCalls = 0;
  ASSERT_FALSE(box->Components().empty());
  // The second argument ties the listener to a component. The check above guards the [0], which is
  // undefined on an empty list.
  App::AddFocusListener([&](bool) { ++ownedCalls; }, box->Components()[0].get());
  App::SimulateFocus(false);
  App::SimulateFocus(false);  // twice without regaining: both are heard
  EXPECT_FALSE(App::Focused());
  App::SimulateFocus(true);
  EXPECT_EQ(heard, "LLG");
  EXPECT_EQ(ownedCalls, 3);
  // No frame runs between this and the next focus change, so the listener has to fall silent
  // without waiting for a step.
  Scene::Get().Destroy(box);
  App::SimulateFocus(false);
  EXPECT_EQ(ownedCalls, 3);  // its owner is gone

  // The listener captures this local by reference, so it must have run for the last time before
  // the test ends; TearDown calls Shutdown once more after that.
  int quits = 0;
  App::AddQuitListener([&] {
    ++quits;
    EXPECT_NE(Scene::Get().Find("[UI]"), nullptr);  // before the scene goes
  });
  App::RequestQuit();
  EXPECT_FALSE(App::Step());
  // Read after the first refused step, so the test only demands that later steps run no frame.
  const long long frames = App::FramesRun();
  EXPECT_FALSE(App::Step());
  EXPECT_EQ(App::FramesRun(), frames);
  App::Shutdown();
  App::Shutdown();
  EXPECT_EQ(quits, 1);
  EXPECT_FALSE(App::Running());
}

TEST_F(AppHeadlessTest, DesktopKeysTiltShakeAndHelp) {
  Start();
  Input::FeedKey(Key::Left, true);
  for (int i = 0; i < 15; ++i) ASSERT_TRUE(App::Step());  // a quarter second: 30 degrees
  EXPECT_NEAR(Input::Acceleration().x, -0.5f, 0.02f);
  Input::FeedKey(Key::Left, false);
  for (int i = 0; i < 30; ++i) ASSERT_TRUE(App::Step());
  EXPECT_EQ(Input::Acceleration(), (Vec3{0, -1, 0}));

  // A sensor outside SDL (a browser's device motion) is the tilt from its first reading on, and
  // the keys, at rest, no longer put the device upright over it each frame.
  App::SetMotionSensor({0.7f, -0.7f, 0});
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(App::Step());
  EXPECT_EQ(Input::Acceleration(), (Vec3{0.7f, -0.7f, 0}));
  App::SetMotionSensor({0, -1, 0});
  ASSERT_TRUE(App::Step());
  EXPECT_EQ(Input::Acceleration(), (Vec3{0, -1, 0}));

  // A script's tilt wins over the keys.
  Input::SetTilt({0, 0, -1});
  Input::FeedKey(Key::Right, true);
  ASSERT_TRUE(App::Step());
  EXPECT_EQ(Input::Acceleration(), (Vec3{0, 0, -1}));
  Input::FeedKey(Key::Right, false);
  Input::ClearTilt();

  Input::FeedKey(Key::S, true);
  Input::FeedKey(Key::S, false);
  ASSERT_TRUE(App::Step());
  ASSERT_TRUE(App::Step());  // the shake starts with the frame after the press
  EXPECT_TRUE(Input::Shaking());
  for (int i = 0; i < 70; ++i) ASSERT_TRUE(App::Step());
  EXPECT_FALSE(Input::Shaking());

  EXPECT_FALSE(App::HelpVisible());
  Input::FeedKey(Key::H, true);
  Input::FeedKey(Key::H, false);
  ASSERT_TRUE(App::Step());
  EXPECT_TRUE(App::HelpVisible());
  ASSERT_TRUE(App::Step());
  // The help is drawn over the scene: the box's centre is no longer its own colour.
  const fs::path shot = dir_ / "help.png";
  ASSERT_TRUE(Device::SaveScreenshot(shot));
  EXPECT_NE(PixelAt(shot, 540, 960).r, 0xE0);
  Input::FeedKey(Key::Escape, true);
  ASSERT_TRUE(App::Step());
  EXPECT_FALSE(App::HelpVisible());
}

TEST_F(AppHeadlessTest, TheKeySheetKeepsTapsFromTheGameAndATapPutsItAway) {
  options_.scene = "app/Button";
  Start();
  int clicks = 0;
  Scene::Get().Find("Target")->GetComponent<Button>()->onClick.AddListener([&] { ++clicks; });
  // A release fed together with its press arrives one frame later, so a tap needs at least two
  // steps; three leave one to spare.
  auto tap = [] {
    Input::FeedPointer(0, {540, 960}, true);
    Input::FeedPointer(0, {540, 960}, false);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(App::Step());
  };
  // Shows that the tap hits the button when no sheet is up; otherwise an unchanged count further
  // down would prove nothing.
  tap();
  ASSERT_EQ(clicks, 1);

  Input::FeedKey(Key::H, true);
  Input::FeedKey(Key::H, false);
  ASSERT_TRUE(App::Step());
  ASSERT_TRUE(App::HelpVisible());
  tap();
  EXPECT_EQ(clicks, 1) << "the tap on the sheet reached the game under it";
  EXPECT_FALSE(App::HelpVisible()) << "a tap on the sheet puts it away";
  EXPECT_FALSE(Input::GetMouseButton(0)) << "the swallowed press is not held afterwards";
  tap();
  EXPECT_EQ(clicks, 2);

  // A finger already down when the sheet opens is let go: its release clicks nothing.
  Input::FeedPointer(0, {540, 960}, true);
  // This step delivers the press to the button before the sheet opens. Without it, press and
  // release would both land on the sheet, as in the case above.
  ASSERT_TRUE(App::Step());
  App::SetHelpVisible(true);
  Input::FeedPointer(0, {540, 960}, false);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(App::Step());
  EXPECT_EQ(clicks, 2);
  App::SetHelpVisible(false);
}

// Asks for something the game cannot run without, on its second update.
class NeedsMissingPart : public Component {
 public:
  int updates = 0;
  void Update() override {
    // The count goes up before the test for 2, so the first frame passes, the second stops, and
    // the count still reads 2 afterwards.
    if (++updates == 2) Stop("Parts", "no part registered as Gear");
  }
};

TEST_F(AppHeadlessTest, AFaultTheGameCannotRunPastEndsTheLoopInOrderNamingIt) {
  Start();
  // The scene owns the component, so this pointer may be read after the loop has stopped but not
  // after Shutdown.
  auto* needs = Scene::Get().Roots().front()->AddComponent<NeedsMissingPart>();
  EXPECT_TRUE(App::Step());
  EXPECT_FALSE(App::Step()) << "the frame that stopped ends the loop";
  EXPECT_EQ(needs->updates, 2);
  EXPECT_EQ(App::Failure(), "Parts: no part registered as Gear");
  EXPECT_FALSE(App::Step());
  EXPECT_EQ(needs->updates, 2) << "no frame runs after the stop";
  App::Shutdown();
  EXPECT_FALSE(App::Running());
}

TEST_F(AppHeadlessTest, ABrokenSceneStopsStartUpWithItsFileLineAndName) {
  options_.scene = "app/Broken";
  std::string error;
  // Calls Init directly, since Start() would report the expected failure as a test failure.
  EXPECT_FALSE(App::Init(options_, error));
  EXPECT_NE(error.find("app/Broken.xml:3"), std::string::npos) << error;
  EXPECT_NE(error.find("NoSuchComponent"), std::string::npos) << error;
  EXPECT_FALSE(App::Running());
  EXPECT_FALSE(App::Step());
  // A good start after a failed one works.
  options_.scene = "app/Tiny";
  // Neither Shutdown nor Reset comes between the two starts, so the failed one must leave nothing
  // behind that blocks this one.
  Start();
  EXPECT_TRUE(App::Step());
}

TEST_F(AppHeadlessTest, HeadlessAddressesAreRecordedNotOpened) {
  Start();
  EXPECT_TRUE(Device::Headless());
  EXPECT_TRUE(Device::OpenURL("https://example.com/brimble"));
  ASSERT_EQ(Device::OpenedURLs().size(), 1u);
}

}  // namespace
}  // namespace brimble
