// A window paints again only what changed, into the picture it keeps, and what it shows then is
// pixel for pixel what drawing the whole picture afresh shows, whatever changed. On SDL's
// software renderer always; on OpenGL too where there is a display (DISPLAY set), since the
// desktop window draws with it: once through EGL, whose window keeps its back buffer and so is
// the kept picture itself, and once through GLX, where the picture is kept in a texture.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <ostream>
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
#include "engine/ui/UiRect.h"
#include "engine/ui/UiRenderer.h"

namespace brimble {
namespace {

namespace fs = std::filesystem;

struct Drawing {
  const char* name;
  const char* video;     // SDL video driver
  const char* render;    // SDL render driver
  const char* forceEgl;  // SDL_VIDEO_X11_FORCE_EGL as the environment sets it; null: unset
  bool windowKept;       // the window itself is the kept picture
};

void PrintTo(const Drawing& d, std::ostream* os) {
  *os << d.name;
}

class AppRepaintTest : public ::testing::TestWithParam<Drawing> {
 protected:
  void SetUp() override {
    if (std::string(GetParam().video) != "offscreen" && !getenv("DISPLAY"))
      GTEST_SKIP() << "no display for " << GetParam().name;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_VIDEODRIVER", GetParam().video, 1);
    setenv("SDL_RENDER_DRIVER", GetParam().render, 1);
    if (std::string(GetParam().render) == "software") setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
    if (GetParam().forceEgl) setenv("SDL_VIDEO_X11_FORCE_EGL", GetParam().forceEgl, 1);
    Engine::Get().Reset();
    std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(test.begin(), test.end(), '/', '-');
    dir_ = fs::temp_directory_path() /
           ("brimble-repaint-" + std::to_string(::getpid()) + "-" + test);
    fs::remove_all(dir_);
    Log::SetStderr(false);
    Resources::SetRoot(BRIMBLE_FIXTURES_DIR);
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
    unsetenv("SDL_VIDEO_X11_FORCE_EGL");
    fs::remove_all(dir_);
  }
  // A window of that drawing, unpaced.
  void Start(int w, int h) {
    AppOptions o;
    o.scene = "app/Repaint";
    o.dataFolder = dir_ / (std::to_string(w) + "x" + std::to_string(h));
    o.vsync = false;
    o.keyHelp = false;
    o.screenWidth = w;
    o.screenHeight = h;
    std::string error;
    ASSERT_TRUE(App::Init(o, error)) << error;
    Time::targetFrameRate = 100000;
  }
  // Whether the drawing this test is about is the one the window got; a machine without EGL
  // has no window that keeps its back buffer.
  bool GotTheDrawing() {
    if (UiRenderer::Get().ScreenKeeps() == GetParam().windowKept) return true;
    EXPECT_FALSE(UiRenderer::Get().ScreenKeeps()) << "a kept window nobody asked for";
    return false;
  }
  // Steps one frame, saving what the window shows at its end.
  PixelImage Shot(const std::string& name) {
    const fs::path file = dir_ / (name + ".png");
    const auto hook =
        Scene::Get().AddHook(FramePhase::Messages, [&] { Device::SaveScreenshot(file); });
    const long long before = App::FramesPresented();
    EXPECT_TRUE(App::Step());
    Scene::Get().RemoveHook(hook);
    EXPECT_EQ(App::FramesPresented(), before + 1) << name;
    PixelImage img;
    std::string error;
    EXPECT_TRUE(ReadImage(file, img, &error)) << error;
    fs::remove(file);
    return img;
  }
  // The same frame again, drawn whole: an exposed window loses what it kept.
  PixelImage WholeShot(const std::string& name) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_EXPOSED;
    SDL_PushEvent(&e);
    PixelImage img = Shot(name + "-whole");
    EXPECT_TRUE(UiRenderer::Get().Stats().repaintWhole) << name;
    return img;
  }
  static int Differing(const PixelImage& a, const PixelImage& b) {
    if (a.width != b.width || a.height != b.height) return a.width * a.height + 1;
    int n = 0;
    for (int y = 0; y < a.height; ++y)
      for (int x = 0; x < a.width; ++x) {
        const Rgba p = a.At(x, y), q = b.At(x, y);
        n += p.r != q.r || p.g != q.g || p.b != q.b || p.a != q.a;
      }
    return n;
  }
  static SceneObject* Find(const char* name) {
    SceneObject* o = Scene::Get().Find(name);
    EXPECT_NE(o, nullptr) << name;
    return o;
  }
  // Moves the object by (dx, dy) UI units.
  static void Move(const char* name, float dx, float dy) {
    SceneObject* o = Find(name);
    UiRect* r = o ? o->GetComponent<UiRect>() : nullptr;
    ASSERT_NE(r, nullptr) << name;
    r->SetAnchoredPosition(r->AnchoredPosition() + Vec2{dx, dy});
  }
  static Image* ImageOf(const char* name) {
    SceneObject* o = Find(name);
    return o ? o->GetComponent<Image>() : nullptr;
  }
  fs::path dir_;
};

TEST_P(AppRepaintTest, PaintingWhatChangedShowsWhatDrawingEverythingShows) {
  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  SceneObject* front = nullptr;
  const Change changes[] = {
      {"position", [] { Move("Back", -60, 40); }},
      {"scale", [] { Find("Picture")->SetLocalScale({1.3f, 1.3f, 1}); }},
      {"rotation", [] { Find("Picture")->GetComponent<UiRect>()->SetLocalRotation(20); }},
      {"sprite", [] { ImageOf("Back")->SetSprite(Sprite{"ui_halves"}); }},
      {"colour", [] { ImageOf("Bar")->SetColor({0.9f, 0.2f, 0.2f, 1}); }},
      {"alpha", [] { ImageOf("Picture")->SetAlpha(0.4f); }},
      {"fill", [] { ImageOf("Bar")->SetFillAmount(0.8f); }},
      {"radial fill", [] { ImageOf("Dial")->SetFillAmount(0.65f); }},
      {"shorter text", [] { Find("Label")->GetComponent<Text>()->SetText("Moved"); }},
      {"font size", [] { Find("Label")->GetComponent<Text>()->SetFontSize(30); }},
      {"active off", [&] { front->SetActive(false); }},
      {"active on", [&] { front->SetActive(true); }},
      {"sibling order", [] { Find("Back")->SetAsLastSibling(); }},
      {"component off", [] { ImageOf("Dial")->SetEnabled(false); }},
      {"scrolled masked child", [] { Move("List", 0, 130); }},
      {"masked child moved out", [] { Move("Row2", 0, -400); }},
      {"child under a sibling", [] { Move("Mover", 90, 30); }},
      {"two far apart at once",
       [] {
         Move("Mover", -40, 0);
         ImageOf("Bar")->SetFillAmount(0.2f);
         Find("Label")->GetComponent<Text>()->SetText("Two");
       }},
  };
  struct Size {
    int w, h;
  };
  for (const Size size : {Size{270, 480}, Size{360, 480}}) {
    const std::string at = std::to_string(size.w) + "x" + std::to_string(size.h);
    SCOPED_TRACE(at);
    Start(size.w, size.h);
    if (!GotTheDrawing()) GTEST_SKIP() << "no EGL window that keeps its back buffer";
    front = Find("Front");  // found while it is active
    PixelImage before = Shot(at + "-first");
    EXPECT_TRUE(UiRenderer::Get().Stats().repaintWhole) << "nothing kept before the first frame";
    for (const Change& c : changes) {
      SCOPED_TRACE(c.what);
      c.apply();
      const PixelImage part = Shot(at + "-" + c.what);
      const UiDrawStats stats = UiRenderer::Get().Stats();
      EXPECT_FALSE(stats.repaintWhole);
      EXPECT_GE(stats.repaintAreas, 1);
      EXPECT_LT(stats.repaintPixels, (long long)size.w * size.h / 2);
      EXPECT_GT(Differing(part, before), 0) << "the change shows";
      const PixelImage whole = WholeShot(at + "-" + c.what);
      EXPECT_EQ(Differing(part, whole), 0);
      before = whole;
    }
    // Something moving under a sibling every frame: each frame repaints only around it, and
    // the window keeps showing what a whole drawing shows.
    for (int i = 0; i < 12; ++i) {
      Move("Mover", 7, 3);
      ASSERT_TRUE(App::Step());
      EXPECT_FALSE(UiRenderer::Get().Stats().repaintWhole);
    }
    Move("Mover", 7, 3);
    const PixelImage moved = Shot(at + "-moving");
    EXPECT_EQ(Differing(moved, WholeShot(at + "-moving")), 0);
    App::Shutdown();
    Engine::Get().Reset();
  }
}

TEST_P(AppRepaintTest, GlobalChangesDrawTheWholePicture) {
  Start(270, 480);
  if (!GotTheDrawing()) GTEST_SKIP() << "no EGL window that keeps its back buffer";
  Shot("first");
  struct Case {
    const char* what;
    std::function<void()> apply;
  };
  float fill = 0.4f;
  const Case cases[] = {
      // Painting most of the screen area by area costs more than painting it whole.
      {"backdrop recoloured", [] { ImageOf("Backdrop")->SetColor({0.1f, 0.2f, 0.1f, 1}); }},
      {"resized", [] { App::SetScreenSize(300, 520); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.apply();
    Shot(c.what);
    EXPECT_TRUE(UiRenderer::Get().Stats().repaintWhole);
    // ...and the picture kept then serves the next small change.
    fill = 1.1f - fill;
    ImageOf("Bar")->SetFillAmount(fill);
    const PixelImage part = Shot(std::string(c.what) + "-after");
    EXPECT_FALSE(UiRenderer::Get().Stats().repaintWhole);
    EXPECT_EQ(Differing(part, WholeShot(std::string(c.what) + "-after")), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Drawings, AppRepaintTest,
                         ::testing::Values(
                             Drawing{"software", "offscreen", "software", nullptr, false},
                             Drawing{"egl", "x11", "opengl", nullptr, true},
                             Drawing{"glx", "x11", "opengl", "0", false}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace brimble
