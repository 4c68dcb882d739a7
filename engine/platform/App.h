// The application: opens the window (or, headless, an offscreen screen), the renderer, the sound
// device, the settings store and the log, loads the scene, then runs it one frame per Step:
// events into Input, the scene's frame, drawing, presenting. One App per process.
//
// Desktop keys (the player's stand-ins for what a phone does): arrow keys tilt the device while
// held, S shakes it, the mouse wheel pinches, F11 toggles full screen, F3 outlines the physics
// volumes, H or F1 shows the list.
#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Math.h"

namespace brimble {

class Component;

struct AppOptions {
  bool headless = false;  // offscreen screen, no sound device, exactly 1/60 s of game time a frame
  int screenWidth = 0;    // pixels; 0: 540 x 960 window, 1080 x 1920 headless
  int screenHeight = 0;
  std::filesystem::path dataFolder;    // empty: Device::DataFolder() (the per-user folder)
  std::string scene = "scenes/Main";   // scene file below the assets folder; empty: load none
  std::optional<int> language;         // platform language code; none: from the environment
  std::optional<DateTime> startClock;  // the device's local time at start; none: the machine's
  bool vsync = true;                   // windowed: wait for the display between frames
  // A tester's run: the debug overlay and its test panel are on from the start and F2 toggles
  // them. In a player's run (false) neither can be shown at all.
  bool debug = false;
  bool keyHelp = true;  // the desktop key list (H) and its start-up tip; a touch screen has none
  // Windowed: draw at the display's own pixels (a high-DPI window). A browser without WebGL draws
  // through SDL's software frame, which is the window's size in points: high DPI there would
  // put the picture in a corner of a canvas twice its size, while touches span the whole.
  bool highDpi = true;
  // Draw and present every frame: windowed even one that shows what the screen shows already,
  // headless even one nobody saves (a benchmark of drawing; a test comparing the two ways).
  // Otherwise an unchanged window is left as it is, and a headless screen is drawn only for a
  // screenshot.
  bool presentEveryFrame = false;
  // Called right after the first frame has reached the screen, before the start work that waits
  // for it: a benchmark's clock for the time to the first picture.
  std::function<void()> firstPresented;
};

class App {
 public:
  // Opens everything and loads the scene. False with `error` (naming what failed) when the
  // screen cannot be opened or the scene cannot be loaded; nothing stays open then. A missing
  // sound device is not an error: the game plays silently.
  static bool Init(const AppOptions& options, std::string& error);
  // One frame. False, without running a frame, once a quit was requested (or before Init).
  static bool Step();
  // Steps until a quit is requested, then shuts down. Returns the exit code (0).
  static int Run();
  static void RequestQuit();
  // A content error the game cannot run past (its texts cannot be read, say), already logged by
  // the caller: the loop stops at the end of the frame and Run() returns 1. The first one counts.
  static void Fail(const std::string& message);
  static const std::string& Failure();  // empty unless Fail was called since Init
  static bool QuitRequested();
  // Runs the quit listeners (once), unloads the scene, closes everything Init opened and drops
  // every focus and quit listener. Safe to call twice, or without Init.
  static void Shutdown();
  static bool Running();  // between a successful Init and Shutdown
  static bool Headless();
  static bool AudioOpen();  // whether SDL_mixer has a device (real or silent); false headless

  // Focus: the window gained (true) or lost (false) the keyboard, or a script says so. Lost
  // focus is when the game schedules its reminders. Listeners run at once, in the order added;
  // one with an `owner` is dropped when that component is destroyed.
  using FocusFn = std::function<void(bool focused)>;
  static int AddFocusListener(FocusFn fn, Component* owner = nullptr);
  static void RemoveFocusListener(int id);
  static void SimulateFocus(bool focused);  // for scripts: as if the window said so
  static bool Focused();
  // Quit: run once by Shutdown, before the scene is unloaded.
  using QuitFn = std::function<void()>;
  static int AddQuitListener(QuitFn fn, Component* owner = nullptr);
  static void RemoveQuitListener(int id);

  // Desktop overlays and window.
  static void ToggleFullscreen();
  static bool Fullscreen();
  static void SetHelpVisible(bool on);
  static bool HelpVisible();

  // The debug overlay (AppOptions::debug, then F2): the game shows its tester's panel while it is
  // on. A listener is told the state at once, then on every change. Outside a debug run it stays
  // off: SetDebugVisible(true) does nothing there.
  using DebugFn = std::function<void(bool)>;
  static void SetDebugVisible(bool on);
  static bool DebugVisible();
  static bool DebugRun();  // started with AppOptions::debug
  // Init sets it from AppOptions::debug; a test that runs the scene without an App sets it itself.
  static void SetDebugRun(bool on);
  static int AddDebugListener(DebugFn fn, Component* owner = nullptr);
  // The last frame: our own work (the frame's systems, drawing included) and the whole frame
  // (work plus waiting for the next one), in milliseconds; frames per second over the last second.
  struct FrameTimes {
    float workMs = 0;
    float frameMs = 0;
    float fps = 0;
  };
  static FrameTimes LastFrame();
  // A motion sensor that SDL does not see (a browser's device motion): its gravity reading in g
  // and device axes, kept until the next one. From the first reading on it is the device's tilt,
  // as an SDL accelerometer's is, and the desktop's arrow keys turn it only while held.
  static void SetMotionSensor(Vec3 g);
  // Resizes the screen (headless, or the window as a player would); layout follows.
  static void SetScreenSize(int width, int height);

  static long long FramesRun();  // Steps that ran a frame since Init
  // Frames drawn and presented since Init. Windowed, a frame is drawn only when what it shows
  // differs from the screen (or the window was exposed or resized), and then only the areas
  // that changed are painted again over the kept last picture (UiRenderer::Repaint); headless,
  // only when a screenshot is taken: nobody looks at a headless screen in between.
  static long long FramesPresented();
};

}  // namespace brimble
