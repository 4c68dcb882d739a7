// The App's event pump: SDL events as the window system sends them become Input's fingers,
// keys, wheel and text, focus changes and quit. Events are pushed into SDL's real queue.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/App.h"
#include "engine/platform/Device.h"

namespace brimble {
namespace {

namespace fs = std::filesystem;

// A 540 x 960 screen: SDL's window points are these pixels, with y down.
class AppEventsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    dir_ = fs::temp_directory_path() / ("brimble-events-" + std::to_string(::getpid()));
    AppOptions o;
    o.headless = true;
    o.scene = "";
    o.dataFolder = dir_;
    o.screenWidth = 540;
    o.screenHeight = 960;
    std::string error;
    ASSERT_TRUE(App::Init(o, error)) << error;
    Input::multiTouchEnabled = true;
  }
  void TearDown() override {
    App::Shutdown();
    Engine::Get().Reset();
    fs::remove_all(dir_);
  }
  static void Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.button = button;
      e.button.x = x;
      e.button.y = y;
    }
    SDL_PushEvent(&e);
  }
  static void Finger(Uint32 type, SDL_FingerID id, float nx, float ny) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = nx;
    e.tfinger.y = ny;
    SDL_PushEvent(&e);
  }
  static void KeyEvent(Uint32 type, SDL_Keycode k, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = k;
    e.key.repeat = repeat ? 1 : 0;
    SDL_PushEvent(&e);
  }
  static void Window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    SDL_PushEvent(&e);
  }
  fs::path dir_;
};

TEST_F(AppEventsTest, MouseIsFingerZeroInPixelsWithYUp) {
  Mouse(SDL_MOUSEMOTION, 10, 20);
  ASSERT_TRUE(App::Step());
  EXPECT_EQ(Input::MousePosition(), (Vec2{10, 940}));
  EXPECT_EQ(Input::TouchCount(), 0);

  Mouse(SDL_MOUSEBUTTONDOWN, 100, 60);
  Mouse(SDL_MOUSEBUTTONUP, 110, 60);  // a quick click within one frame
  Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT);
  ASSERT_TRUE(App::Step());
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).position, (Vec2{100, 900}));
  EXPECT_FALSE(Input::GetMouseButton(1));  // waits behind the click's release
  ASSERT_TRUE(App::Step());
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
}

TEST_F(AppEventsTest, RealFingersTakeTheLowestFreeIdsAndKeepTheMouseOffTheirs) {
  Mouse(SDL_MOUSEBUTTONDOWN, 100, 60);
  Finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f);  // the mouse holds 0, so this finger is 1
  ASSERT_TRUE(App::Step());
  ASSERT_EQ(Input::TouchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).position, (Vec2{100, 900}));
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
  EXPECT_EQ(Input::GetTouch(1).position, (Vec2{270, 720}));

  Mouse(SDL_MOUSEBUTTONUP, 100, 60);
  Finger(SDL_FINGERUP, 77, 0.5f, 0.25f);
  ASSERT_TRUE(App::Step());
  ASSERT_TRUE(App::Step());
  EXPECT_EQ(Input::TouchCount(), 0);

  // On a touch screen alone, the first finger is finger 0: the primary pointer.
  Finger(SDL_FINGERDOWN, 5, 0.1f, 0.1f);
  Mouse(SDL_MOUSEBUTTONDOWN, 400, 400);  // ignored while a finger is finger 0
  Mouse(SDL_MOUSEMOTION, 400, 400);
  ASSERT_TRUE(App::Step());
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_EQ(Input::MousePosition(), (Vec2{54, 864}));
  Finger(SDL_FINGERMOTION, 5, 0.2f, 0.1f);
  ASSERT_TRUE(App::Step());
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vec2{54, 0}));
  Finger(SDL_FINGERMOTION, 99, 0.9f, 0.9f);  // a finger never seen going down: ignored
  ASSERT_TRUE(App::Step());
  EXPECT_EQ(Input::TouchCount(), 1);
}

TEST_F(AppEventsTest, RightButtonPinsASecondFingerWhereItWasPressed) {
  Mouse(SDL_MOUSEBUTTONDOWN, 400, 100, SDL_BUTTON_RIGHT);
  ASSERT_TRUE(App::Step());
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 1);  // never finger 0: that stays the left button's
  EXPECT_EQ(Input::GetTouch(0).position, (Vec2{400, 860}));

  // The left button drives finger 0 as before; moving the mouse leaves the pinned one in place.
  Mouse(SDL_MOUSEMOTION, 100, 500);
  Mouse(SDL_MOUSEBUTTONDOWN, 100, 500);
  ASSERT_TRUE(App::Step());
  Mouse(SDL_MOUSEMOTION, 100, 300);
  ASSERT_TRUE(App::Step());
  ASSERT_EQ(Input::TouchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_EQ(Input::GetTouch(0).position, (Vec2{100, 660}));
  EXPECT_EQ(Input::GetTouch(1).position, (Vec2{400, 860}));
  EXPECT_EQ(Input::MousePosition(), (Vec2{100, 660}));

  // A real finger meanwhile takes the next free id.
  Finger(SDL_FINGERDOWN, 9, 0.5f, 0.5f);
  ASSERT_TRUE(App::Step());
  ASSERT_EQ(Input::TouchCount(), 3);
  EXPECT_EQ(Input::GetTouch(2).fingerId, 2);
  Finger(SDL_FINGERUP, 9, 0.5f, 0.5f);

  // Released where it was put down, wherever the mouse is by then.
  Mouse(SDL_MOUSEBUTTONUP, 300, 300, SDL_BUTTON_RIGHT);
  ASSERT_TRUE(App::Step());
  ASSERT_EQ(Input::TouchCount(), 3);
  EXPECT_EQ(Input::GetTouch(1).phase, Touch::Phase::Ended);
  EXPECT_EQ(Input::GetTouch(1).position, (Vec2{400, 860}));
  ASSERT_TRUE(App::Step());
  ASSERT_EQ(Input::TouchCount(), 1);  // only the left button's finger is left
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
}

// The pinned finger stands still. Going over to the other finger's place with no button held is
// not a finger moving on the glass: the game's pointer stays on the pinned finger until the left
// button puts finger 0 down, as when a script puts two fingers down at once.
TEST_F(AppEventsTest, WhileOnlyThePinnedFingerIsDownTheTravellingMouseMovesNoPointer) {
  Mouse(SDL_MOUSEMOTION, 400, 100);
  Mouse(SDL_MOUSEBUTTONDOWN, 400, 100, SDL_BUTTON_RIGHT);
  ASSERT_TRUE(App::Step());
  EXPECT_EQ(Input::MousePosition(), (Vec2{400, 860}));
  for (int x : {300, 200, 100}) {
    Mouse(SDL_MOUSEMOTION, x, 110);
    ASSERT_TRUE(App::Step());
    EXPECT_EQ(Input::MousePosition(), (Vec2{400, 860})) << "the mouse on its way, at x " << x;
  }
  Mouse(SDL_MOUSEBUTTONDOWN, 100, 110);
  ASSERT_TRUE(App::Step());
  EXPECT_EQ(Input::MousePosition(), (Vec2{100, 850})) << "finger 0 is the pointer once down";
  Mouse(SDL_MOUSEMOTION, 100, 200);
  ASSERT_TRUE(App::Step());
  EXPECT_EQ(Input::MousePosition(), (Vec2{100, 760}));
  Mouse(SDL_MOUSEBUTTONUP, 100, 200);
  Mouse(SDL_MOUSEMOTION, 250, 250);
  ASSERT_TRUE(App::Step());
  EXPECT_EQ(Input::MousePosition(), (Vec2{100, 760})) << "lifted, it is no finger again";
  Mouse(SDL_MOUSEBUTTONUP, 250, 250, SDL_BUTTON_RIGHT);
  ASSERT_TRUE(App::Step());
  Mouse(SDL_MOUSEMOTION, 260, 250);
  ASSERT_TRUE(App::Step());
  EXPECT_EQ(Input::MousePosition(), (Vec2{260, 710})) << "with no finger down it follows again";
}

TEST_F(AppEventsTest, KeysTextAndWheel) {
  const struct {
    SDL_Keycode sdl;
    Key key;
  } keys[] = {{SDLK_p, Key::P},
              {SDLK_ESCAPE, Key::Escape},
              {SDLK_F11, Key::F11},
              {SDLK_LEFT, Key::Left},
              {SDLK_KP_7, Key::Num7},
              {SDLK_RETURN, Key::Return},
              {SDLK_BACKSPACE, Key::Backspace},
              {SDLK_0, Key::Num0}};
  for (const auto& k : keys) {
    KeyEvent(SDL_KEYDOWN, k.sdl);
    ASSERT_TRUE(App::Step());
    EXPECT_TRUE(Input::GetKeyDown(k.key)) << KeyName(k.key);
    KeyEvent(SDL_KEYUP, k.sdl);
    ASSERT_TRUE(App::Step());
    EXPECT_TRUE(Input::GetKeyUp(k.key)) << KeyName(k.key);
  }
  KeyEvent(SDL_KEYDOWN, SDLK_q, true);  // a repeat without a press is no press
  SDL_Event t{};
  t.type = SDL_TEXTINPUT;
  std::strcpy(t.text.text, "钥7");
  SDL_PushEvent(&t);
  SDL_Event w{};
  w.type = SDL_MOUSEWHEEL;
  w.wheel.y = 1;
  w.wheel.preciseY = 1.5f;
  w.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  SDL_PushEvent(&w);
  ASSERT_TRUE(App::Step());
  EXPECT_FALSE(Input::GetKey(Key::Q));
  EXPECT_EQ(Input::TypedText(), "钥7");
  EXPECT_FLOAT_EQ(Input::WheelDelta(), -1.5f);
}

TEST_F(AppEventsTest, FocusChangesReachListenersAndQuitStopsTheLoop) {
  std::string heard;
  App::AddFocusListener([&](bool f) { heard += f ? 'G' : 'L'; });
  Window(SDL_WINDOWEVENT_FOCUS_LOST);
  Window(SDL_WINDOWEVENT_FOCUS_GAINED);
  ASSERT_TRUE(App::Step());
  EXPECT_EQ(heard, "LG");
  EXPECT_TRUE(App::Focused());

  SDL_Event q{};
  q.type = SDL_QUIT;
  SDL_PushEvent(&q);
  EXPECT_FALSE(App::Step());
  EXPECT_TRUE(App::QuitRequested());
}

}  // namespace
}  // namespace brimble
