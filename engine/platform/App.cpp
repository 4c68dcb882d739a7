// The SDL application: window or offscreen screen, renderer, sound, frame pacing, full screen,
// and the order in which the desktop's pieces join the frame: the event pump (SdlEventPump), the
// desktop keys (DesktopKeys), and the overlays drawn above every canvas (the physics outlines,
// the tilt badge and the key list).
//
// [SECTION] state  [SECTION] screen  [SECTION] init  [SECTION] frame  [SECTION] listeners
#include "engine/platform/App.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/MixerLibrary.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/core/Scene.h"
#include "engine/core/Stop.h"
#include "engine/core/Time.h"
#include "engine/files/Log.h"
#include "engine/files/Resources.h"
#include "engine/files/SceneFile.h"
#include "engine/files/FolderLock.h"
#include "engine/files/SettingsStore.h"
#include "engine/platform/plugins/LocalNotifications.h"
#include "engine/input/DesktopTilt.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/platform/DesktopKeys.h"
#include "engine/platform/DesktopWindow.h"
#include "engine/platform/Device.h"
#include "engine/platform/HelpOverlay.h"
#include "engine/platform/plugins/DesktopAdNetwork.h"
#include "engine/platform/KeptBackBuffer.h"
#include "engine/platform/ScreenCapture.h"
#include "engine/platform/SdlEventPump.h"
#include "engine/platform/TiltBadge.h"
#include "engine/platform/VolumeOverlay.h"
#include "engine/platform/WindowState.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiRenderer.h"

namespace brimble {

//-----------------------------------------------------------------------------
// [SECTION] state
//-----------------------------------------------------------------------------
namespace {

constexpr int kWindowWidth = 540, kWindowHeight = 960;
constexpr int kHeadlessWidth = 1080, kHeadlessHeight = 1920;
constexpr float kHeadlessFrame = 1.f / 60.f;
constexpr float kLongestFrame = 0.1f;    // seconds: a stall (a dragged window) is not a time jump
constexpr double kStartHintSeconds = 6;  // windowed: how long "H: keys" shows at start

template <class Fn>
struct Listener {
  int id;
  Fn fn;
  Ref<Component> owner;
  bool owned;
};

struct AppState {
  FolderLock dataLock;  // this process's hold on the data folder, for as long as it runs
  bool running = false;
  bool headless = false;
  bool quit = false;
  bool focused = true;
  bool audio = false;
  bool ttf = false;
  bool fullscreen = false;
  int windowedW = 0, windowedH = 0;  // window points before full screen, restored after it
  bool coverFullscreen = false;      // full screen made by covering the display (no manager)
  bool help = false;
  bool debug = false;             // the debug overlay (F2)
  bool debugRun = false;          // started with --debug: the only runs that may show it
  float workMs = 0, frameMs = 0;  // the last frame's own work and whole length
  int fpsFrames = 0;              // frames counted in the current second
  double fpsSince = 0;            // unscaled time the current second began
  float fps = 0;                  // frames in the last whole second
  bool keyHelp = true;            // the key list and its start-up tip exist at all
  bool vsync = true;
  bool presentEveryFrame = false;
  std::function<void()> firstPresented;
  bool redraw = true;                  // the window's pixels are lost or stale: draw the next frame
  long long presented = 0;             // frames drawn and presented
  unsigned long long overlayLook = 0;  // what the overlays showed in the last presented frame
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Sensor* accel = nullptr;
  std::optional<Vec3> motionSensor;  // a reading from a sensor SDL cannot see (SetMotionSensor)
  SdlEventPump events;
  DesktopKeys keys;
  HelpOverlay overlay;
  Uint64 lastCounter = 0;
  Uint64 nextHandOverCheck = 0;  // SDL milliseconds of the next look for a reminder handed over
  Uint64 frameDeadline = 0;
  long long frames = 0;
  double startHintUntil = 0;
};

AppState& A() {
  static AppState a;
  return a;
}

std::vector<Listener<App::FocusFn>>& FocusListeners() {
  static std::vector<Listener<App::FocusFn>> l;
  return l;
}
std::vector<Listener<App::QuitFn>>& QuitListeners() {
  static std::vector<Listener<App::QuitFn>> l;
  return l;
}
std::vector<Listener<App::DebugFn>>& DebugListeners() {
  static std::vector<Listener<App::DebugFn>> l;
  return l;
}
int& NextListenerId() {
  static int id = 1;
  return id;
}

template <class Fn>
void CallAll(std::vector<Listener<Fn>>& list, auto&&... args) {
  std::erase_if(list, [](const auto& l) { return l.owned && !l.owner; });
  const auto copy = list;  // a listener may add or remove listeners
  for (const auto& l : copy)
    if (!l.owned || l.owner) l.fn(args...);
}

//-----------------------------------------------------------------------------
// [SECTION] screen
//-----------------------------------------------------------------------------
// Draws the desktop overlays; whether any of them showed.
bool DrawOverlays(SDL_Renderer* r) {
  auto& a = A();
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(r, &w, &h);
  DrawVolumeOutlines(r, h);
  DrawTiltBadge(r, w, h, a.keys.Tilt());
  if (!a.keyHelp) a.help = false;
  const bool hint = a.keyHelp && !a.headless && !a.help && Time::unscaledTime < a.startHintUntil;
  a.overlay.Draw(r, w, h, a.help, hint, a.debugRun);
  return Physics::ShowVolumes() || !a.keys.Tilt().Upright() || Input::Shaking() || a.help || hint;
}

// Clears, draws every canvas, then the overlays on top. `items` is the frame's collected UI; null
// outside a frame (a capture that draws first), where the renderer collects it itself.
void DrawScreen(const std::vector<UiDrawItem>* items) {
  auto& a = A();
  if (!a.renderer) return;
  SDL_SetRenderDrawColor(a.renderer, 0, 0, 0, 255);
  SDL_RenderClear(a.renderer);
  if (items)
    UiRenderer::Get().Draw(a.renderer, *items);
  else
    UiRenderer::Get().Draw(a.renderer);
  DrawOverlays(a.renderer);
}

// What the overlays above the canvases will show, as one number that changes whenever their
// pixels would; ~0 when they change every frame by themselves (the physics outlines follow
// bodies the UI does not know about).
unsigned long long OverlayLook() {
  auto& a = A();
  if (Physics::ShowVolumes()) return ~0ull;
  unsigned long long look = 1;
  auto mix = [&](unsigned long long v) { look = look * 1000003ull ^ v; };
  const bool hint = a.keyHelp && !a.headless && !a.help && Time::unscaledTime < a.startHintUntil;
  mix(a.keyHelp && a.help);
  mix(hint);
  mix(hint && DesktopAdNetwork::BannerShown());  // the tip stands on the banner
  mix(static_cast<unsigned long long>(Device::Language()));
  const DesktopTilt& tilt = a.keys.Tilt();
  if (!tilt.Upright() || Input::Shaking()) {
    const float roll = tilt.Roll(), pitch = tilt.Pitch();
    unsigned int r = 0, p = 0;
    std::memcpy(&r, &roll, sizeof r);
    std::memcpy(&p, &pitch, sizeof p);
    mix(r);
    mix(p);
    mix(Input::Shaking() ? 2 + Time::frameCount % 2 : 1);
  }
  return look == ~0ull ? look - 1 : look;
}

// The frame's drawing step. The frame is always prepared, so the texture caches follow the game
// frame by frame as they would if every frame were shown; it reaches the screen only when
// someone will see something new: windowed, when it differs from what the window shows;
// headless, when a screenshot is waiting for it.
void DrawFrame() {
  auto& a = A();
  if (!a.renderer) return;
  UiRenderer& ui = UiRenderer::Get();
  ui.Prepare(a.renderer, FrameUi());
  const unsigned long long look = OverlayLook();
  bool draw = Device::CapturePending() || a.presentEveryFrame;
  if (!a.headless)
    draw = draw || a.redraw || look == ~0ull || look != a.overlayLook || ui.ChangedSincePresented();
  if (!draw) return;
  if (a.headless || a.presentEveryFrame) {
    // Headless, nothing is looked at between screenshots, so there is nothing to keep; a
    // benchmark measures drawing the whole frame, every frame.
    SDL_SetRenderDrawColor(a.renderer, 0, 0, 0, 255);
    SDL_RenderClear(a.renderer);
    ui.Submit();
  } else {
    // Only what changed is painted again, into the kept frame, which then covers the window.
    // The overlays go on the window above it, never into it, so they cost no repaint of the
    // game when they come or go; unless the window itself is the kept frame, where they do.
    ui.Repaint(a.redraw);
  }
  if (DrawOverlays(a.renderer)) ui.ScreenDrawnOver();
  Device::FlushCaptures();
  SDL_RenderPresent(a.renderer);
  ui.MarkPresented();
  a.overlayLook = look;
  a.redraw = false;
  if (++a.presented == 1 && a.firstPresented) a.firstPresented();
}

bool Capture(const std::filesystem::path& file, bool drawFirst, std::string& error) {
  auto& a = A();
  if (!a.renderer) {
    error = "no screen to capture";
    return false;
  }
  if (drawFirst) DrawScreen(nullptr);
  return SaveRendererPng(a.renderer, file, error);
}

void UpdateScreenSize() {
  auto& a = A();
  int w = 0, h = 0;
  if (a.renderer) SDL_GetRendererOutputSize(a.renderer, &w, &h);
  if (w <= 0 || h <= 0) return;
  if (w == Device::ScreenWidth() && h == Device::ScreenHeight() &&
      Canvas::ScreenSize() == Vec2{static_cast<float>(w), static_cast<float>(h)})
    return;
  Device::SetScreenSize(w, h);
  Canvas::SetScreenSize(w, h);
}

void NotifyFocus(bool focused) {
  A().focused = focused;
  Log::Line(focused ? "App: focus gained" : "App: focus lost");
  CallAll(FocusListeners(), focused);
}

// The renderer's textures are gone with its device.
void ReleaseDeviceTextures() {
  UiRenderer::Get().ReleaseDeviceResources();
  A().overlay.ReleaseTextures();
  A().redraw = true;
}

void Resized() {
  UpdateScreenSize();
  A().redraw = true;
}

void Exposed() {
  A().redraw = true;
}

void PumpEvents() {
  auto& a = A();
  // A window manager may resize the window without a size event reaching us (a bare X server
  // leaving full screen): the drawable size is read every frame instead of trusted to events.
  if (!a.headless) UpdateScreenSize();
  a.events.Pump(
      a.window, a.renderer, a.accel,
      {.resized = Resized,
       .focus = NotifyFocus,
       .deviceReset = ReleaseDeviceTextures,
       .exposed = Exposed});
}

// The desktop keys, read from this frame's input so that scripts pressing them do the same.
void HandleDesktopKeys(float realSeconds) {
  auto& a = A();
  a.keys.Update(realSeconds, a.accel ? std::optional(a.events.SensorGravity()) : a.motionSensor);
}

void OpenAccelerometer() {
  auto& a = A();
  if (SDL_InitSubSystem(SDL_INIT_SENSOR) != 0) return;
  for (int i = 0, n = SDL_NumSensors(); i < n; ++i)
    if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) {
      a.accel = SDL_SensorOpen(i);
      if (a.accel) {
        Log::Line(std::string("App: accelerometer ") + SDL_SensorGetName(a.accel));
        return;
      }
    }
}

void OpenAudio() {
  auto& a = A();
  // A machine without a sound card still plays: the dummy driver takes the sound and drops it.
  for (int attempt = 0; attempt < 2 && !a.audio; ++attempt) {
    if (attempt == 1) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    }
    const MixerLibrary* mixer = Mixer();
    if (!mixer) return;  // said in the log: the game plays silently
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
        mixer->Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
      Log::Warn("App", std::string("no sound device (") + Mix_GetError() + ")" +
                           (attempt == 0 ? "; playing silently" : ""));
      continue;
    }
    a.audio = true;
    mixer->Mix_AllocateChannels(16);
  }
}

void SetWindowIcon() {
  auto path = Resources::Find("art/ui/icon", {".png", ".svg"});
  if (!path) path = Resources::Find("art/icon", {".png", ".svg"});
  if (!path) {
    Log::Warn("App", "no window icon below " + Resources::Root().string());
    return;
  }
  if (SDL_Surface* icon = IMG_Load(path->string().c_str())) {
    SDL_SetWindowIcon(A().window, icon);
    SDL_FreeSurface(icon);
  } else {
    Log::Warn("App", "window icon " + path->string() + ": " + IMG_GetError());
  }
}

// The default window fits the display with room to spare: a 768-pixel-high laptop screen gets
// a smaller portrait window rather than one that runs off the bottom.
void FitWindowToDisplay(int& w, int& h) {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return;
  const float room = 0.92f;
  const float scale = std::min({1.f, usable.w * room / w, usable.h * room / h});
  w = static_cast<int>(w * scale);
  h = static_cast<int>(h * scale);
}

// What the first picture does not need waits until it is on screen (the first frame presents
// it): the window icon, an SVG to rasterise, and the sound device, which with a sound server can
// take tens of milliseconds and whose library loads fifteen more. From then on the device opens
// with the first sound started (at once when one already plays): a screen without sound never
// loads the mixer. Sounds started before are timed silently meanwhile and the audio service
// joins the lasting ones up when it finds the mixer open.
void AfterFirstFrame() {
  auto& a = A();
  if (a.headless) return;
  Audio::OpenDeviceOnFirstSound(OpenAudio);
  SetWindowIcon();
}

void CloseAll() {
  auto& a = A();
  Audio::OpenDeviceOnFirstSound(nullptr);
  Engine::Get().ClearPlatform();
  Device::SetCaptureHandler(nullptr);
  a.overlay.Close();
  if (a.renderer) {
    UiRenderer::Get().ReleaseDeviceResources();
    SDL_DestroyRenderer(a.renderer);
  }
  UiRenderer::Get().SetPictureCache({});  // the folder belongs to this start only
  if (a.window) SDL_DestroyWindow(a.window);
  if (a.accel) SDL_SensorClose(a.accel);
  // A mixer never wanted was never loaded: nothing to close.
  if (const MixerLibrary* mixer = MixerIfOpen()) {
    if (a.audio) {
      mixer->Mix_HaltChannel(-1);
      mixer->Mix_HaltMusic();
      mixer->Mix_CloseAudio();
    }
    mixer->Mix_Quit();
  }
  if (a.ttf) TTF_Quit();
  IMG_Quit();
  Log::CloseFile();
  SDL_Quit();
  a = AppState{};
}

}  // namespace

//-----------------------------------------------------------------------------
// [SECTION] init
//-----------------------------------------------------------------------------
namespace {
std::string& FailureText() {
  static std::string text;  // outlives Shutdown, so the program can report it after the loop
  return text;
}
}  // namespace

void App::Fail(const std::string& message) {
  if (FailureText().empty()) FailureText() = message;
  RequestQuit();
}
const std::string& App::Failure() {
  return FailureText();
}

bool App::Init(const AppOptions& options, std::string& error) {
  FailureText().clear();
  auto& a = A();
  if (a.running) {
    error = "the app is already running";
    return false;
  }
  a = AppState{};
  a.headless = options.headless;
  a.keyHelp = options.keyHelp;
  a.vsync = options.vsync;
  a.presentEveryFrame = options.presentEveryFrame;
  a.firstPresented = options.firstPresented;
  Time::Reset();
  Input::Reset();
  Device::SetHeadless(options.headless);
  if (options.language) Device::SetSystemLanguage(*options.language);
  if (options.startClock) LocalClock::SetStart(*options.startClock);
  if (!options.dataFolder.empty()) Device::SetDataFolder(options.dataFolder);

  // The data folder first, so that everything after is in the log file.
  const auto& data = Device::DataFolder();
  std::error_code ec;
  std::filesystem::create_directories(data, ec);
  // A second copy on the same folder would undo the first one's progress with its own picture
  // of the store: it stops before it has read or written anything there.
  std::string lockWhy;
  const FolderLock::Result lock = a.dataLock.Take(data, lockWhy);
  if (lock == FolderLock::Result::kHeld) {
    error = lockWhy + "; close it first";
    a = AppState{};
    return false;
  }
  if (!Log::OpenFile(data / "brimble.log"))
    Log::Warn("App", "cannot write the log in " + data.string());
  // Without the lock another copy could run on the folder unseen: the store is only read, and
  // the player is told that progress is not saved.
  const bool unlocked = lock == FolderLock::Result::kUnavailable;
  if (unlocked)
    Log::Error("App", lockWhy + "; the data folder cannot be kept to this copy of the game, so "
                                "its settings are only read");
#ifndef __EMSCRIPTEN__
  // Rasterised pictures are kept next to the progress; a browser's store is too small for them.
  UiRenderer::Get().SetPictureCache(data / "pictures");
#endif
  if (!SettingsStore::Get().Open(data, unlocked))
    Log::Error("App", "progress made now will not be kept: " +
                          (SettingsStore::Get().SaveTrouble().empty()
                               ? "no settings file in " + data.string()
                               : SettingsStore::Get().SaveTrouble()));

  if (options.headless) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // Pure software drawing: the same pixels on every machine, and no GL driver loaded behind
    // the offscreen window (which would also keep memory it never gives back).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  // A dock ties a window to its desktop entry by the window's class (X11) or app id (Wayland):
  // both are the entry's name, which StartupWMClass repeats. A value the user set is kept.
  SDL_setenv("SDL_VIDEO_X11_WMCLASS", Device::AppId().c_str(), 0);
  SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", Device::AppId().c_str(), 0);
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // fingers come as fingers, not as the mouse
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("cannot start SDL video: ") + SDL_GetError();
    CloseAll();
    return false;
  }
  // Without a display SDL falls back to drawing offscreen: a window nobody can see, and a game
  // that never ends. Only a run that asked for such a driver by name gets one.
  if (!options.headless) {
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    const bool invisible =
        driver && (SDL_strcasecmp(driver, "offscreen") == 0 || SDL_strcasecmp(driver, "dummy") == 0);
    if (invisible && !(asked && SDL_strcasecmp(asked, driver) == 0)) {
      error = "no display to open the window on (DISPLAY and WAYLAND_DISPLAY reach none); "
              "use --headless to run without one";
      CloseAll();
      return false;
    }
  }
  int w = options.screenWidth, h = options.screenHeight;
  WindowState remembered;
  if (w <= 0 || h <= 0) {
    w = options.headless ? kHeadlessWidth : kWindowWidth;
    h = options.headless ? kHeadlessHeight : kWindowHeight;
    if (!options.headless) {
      FitWindowToDisplay(w, h);
      remembered = WindowState::Load(data);
      if (remembered.Kept()) {
        w = remembered.width;
        h = remembered.height;
        FitWindowToDisplay(w, h);  // the display may be smaller than when it was kept
      }
    }
  }
  // A benchmark draws every frame whole, on the window system's usual GL, as a bare SDL program
  // would: nothing to keep, so nothing to ask for.
  const bool keepPicture = !options.headless && !options.presentEveryFrame;
  if (keepPicture) PreferEglWindows();
  const Uint32 flags =
      options.headless ? SDL_WINDOW_HIDDEN
                       : (SDL_WINDOW_RESIZABLE | (options.highDpi ? SDL_WINDOW_ALLOW_HIGHDPI : 0));
  a.window =
      SDL_CreateWindow("Brimble", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (!a.window) {
    error = std::string("cannot open the window: ") + SDL_GetError();
    CloseAll();
    return false;
  }
  const Uint32 accelerated =
      SDL_RENDERER_ACCELERATED | (a.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
  if (options.headless) {
    a.renderer = SDL_CreateRenderer(a.window, -1, SDL_RENDERER_SOFTWARE);
  } else {
    a.renderer = SDL_CreateRenderer(a.window, -1, accelerated);
    if (!a.renderer && keepPicture) {
      // No EGL to draw through: the window system's own GL, as without the preference.
      DropEglPreference();
      a.renderer = SDL_CreateRenderer(a.window, -1, accelerated);
    }
    if (!a.renderer) a.renderer = SDL_CreateRenderer(a.window, -1, SDL_RENDERER_SOFTWARE);
  }
  // A window whose back buffer is kept is itself the last picture: a repaint draws over it and
  // copies nothing. Elsewhere the picture is kept in a texture and copied onto the window.
  UiRenderer::Get().SetScreenKeeps(keepPicture && KeepBackBuffer(a.renderer));
  if (keepPicture)
    Log::Line(UiRenderer::Get().ScreenKeeps() ? "App: the window keeps its picture"
                                              : "App: the picture is kept in a texture");
  if (!a.renderer) {
    error = std::string("cannot create a renderer: ") + SDL_GetError();
    CloseAll();
    return false;
  }
  if (!options.headless) SDL_SetWindowMinimumSize(a.window, 180, 240);
  IMG_Init(IMG_INIT_PNG);
  a.ttf = TTF_Init() == 0;
  if (!a.ttf) Log::Warn("App", std::string("no text rendering: ") + TTF_GetError());
  if (!options.headless) OpenAccelerometer();
  UpdateScreenSize();
  if (options.headless) Device::SetScreenSize(w, h);  // offscreen output is exactly this size
  if (remembered.fullscreen) App::ToggleFullscreen();

  // The machine's part of the frame: its events and desktop keys in step 2, drawing in step 10.
  Engine::Get().SetPlatform({
      .pollEvents = PumpEvents,
      .afterInput = [] { HandleDesktopKeys(Time::unscaledDeltaTime); },
      .draw = DrawFrame,
  });
  Device::SetCaptureHandler(Capture);
  a.running = true;
  a.debug = options.debug;
  a.debugRun = options.debug;
  a.startHintUntil = kStartHintSeconds;
  a.lastCounter = SDL_GetPerformanceCounter();

  if (!options.scene.empty()) {
    std::string why;
    bool loaded = false;
    try {
      loaded = SceneFile::LoadScene(options.scene, why);
    } catch (const StopError& e) {
      why = e.what();
    }
    if (!loaded) {
      error = "cannot load the scene: " + why;
      Log::Error("App", error);
      a.running = false;
      Scene::Get().Clear();
      SettingsStore::Get().Close();
      CloseAll();
      return false;
    }
  }
  Log::Line(std::string("App: started ") + (options.headless ? "headless " : "windowed ") +
            std::to_string(Device::ScreenWidth()) + "x" + std::to_string(Device::ScreenHeight()));
  return true;
}

//-----------------------------------------------------------------------------
// [SECTION] frame
//-----------------------------------------------------------------------------
bool App::Step() {
  auto& a = A();
  if (!a.running || a.quit) return false;

  float dt = kHeadlessFrame;
  if (!a.headless) {
    const Uint64 now = SDL_GetPerformanceCounter();
    dt = a.frames == 0 ? kHeadlessFrame
                       : static_cast<float>(now - a.lastCounter) / SDL_GetPerformanceFrequency();
    dt = std::clamp(dt, 0.f, kLongestFrame);
    a.lastCounter = now;
  }

  // Events, input and drawing are systems of the frame itself (Engine.cpp). A fault the game
  // cannot run past ends the loop here, in order, whatever the build.
  const Uint64 workStart = SDL_GetPerformanceCounter();
  try {
    Scene::Get().Frame(dt);
  } catch (const StopError& e) {
    Fail(e.what());
  }
  if (++a.frames == 1) AfterFirstFrame();
#ifndef __EMSCRIPTEN__  // a browser tab has no second copy to hear from
  // A reminder opened while this copy runs is handed over by the copy it started (Program.cpp).
  if (const Uint64 ms = SDL_GetTicks(); ms >= a.nextHandOverCheck) {
    a.nextHandOverCheck = ms + 500;
    std::string id;
    if (LocalNotifications::TakeHandedOver(id)) {
      if (a.window) SDL_RaiseWindow(a.window);
      LocalNotifications::ReportOpened(id);
    }
  }
#endif
  a.workMs = static_cast<float>(SDL_GetPerformanceCounter() - workStart) * 1000.f /
             static_cast<float>(SDL_GetPerformanceFrequency());
  a.frameMs = dt * 1000.f;
  ++a.fpsFrames;
  if (Time::unscaledTime - a.fpsSince >= 1.0) {
    a.fps = static_cast<float>(a.fpsFrames / (Time::unscaledTime - a.fpsSince));
    a.fpsFrames = 0;
    a.fpsSince = Time::unscaledTime;
  }

#ifndef __EMSCRIPTEN__
  // (In a browser the page's animation frames set the pace, and a frame must never sleep.)
  if (!a.headless) {
    // Keep to the target rate even where the display is faster or vsync is off.
    const Uint64 freq = SDL_GetPerformanceFrequency();
    const Uint64 period = freq / static_cast<Uint64>(std::max(1, Time::targetFrameRate));
    const Uint64 now = SDL_GetPerformanceCounter();
    if (a.frameDeadline == 0 || now > a.frameDeadline + period) a.frameDeadline = now;
    a.frameDeadline += period;
    if (a.frameDeadline > now) {
      const Uint64 ms = (a.frameDeadline - now) * 1000 / freq;
      if (ms > 0) SDL_Delay(static_cast<Uint32>(ms));
    }
  }
#endif
  return !a.quit;
}

int App::Run() {
  while (Step()) {
  }
  Shutdown();
  return FailureText().empty() ? 0 : 1;
}

void App::RequestQuit() {
  A().quit = true;
}
bool App::QuitRequested() {
  return A().quit;
}
bool App::Running() {
  return A().running;
}
bool App::Headless() {
  return A().headless;
}
bool App::AudioOpen() {
  return A().audio;
}
long long App::FramesRun() {
  return A().frames;
}
long long App::FramesPresented() {
  return A().presented;
}
bool App::Focused() {
  return A().focused;
}
bool App::Fullscreen() {
  return A().fullscreen;
}
bool App::HelpVisible() {
  return A().help;
}

void App::Shutdown() {
  auto& a = A();
  if (!a.running) return;
  a.running = false;
  Log::Line("App: quit");
  if (a.window && !a.headless) {
    WindowState kept;
    kept.fullscreen = a.fullscreen;
    if (a.fullscreen) {
      kept.width = a.windowedW;
      kept.height = a.windowedH;
    } else {
      SDL_GetWindowSize(a.window, &kept.width, &kept.height);
    }
    if (kept.Kept()) kept.Save(Device::DataFolder());
  }
  CallAll(QuitListeners());
  Scene::Get().Clear();
  SettingsStore::Get().Close();
  CloseAll();
  // Listeners belong to this run: a later Init starts with none.
  FocusListeners().clear();
  QuitListeners().clear();
  DebugListeners().clear();
}

void App::ToggleFullscreen() {
  auto& a = A();
  if (!a.window || a.headless) return;
  const bool on = !a.fullscreen;
  if (on) SDL_GetWindowSize(a.window, &a.windowedW, &a.windowedH);
  if (on && !HasWindowManager(a.window)) {
    // Nobody would act on the request (SDL would only say the window is bigger): cover the
    // display with a borderless window ourselves.
    SDL_Rect display{0, 0, 0, 0};
    SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(a.window)), &display);
    SDL_SetWindowBordered(a.window, SDL_FALSE);
    SDL_SetWindowPosition(a.window, display.x, display.y);
    SDL_SetWindowSize(a.window, display.w, display.h);
    a.coverFullscreen = true;
  } else if (!on && a.coverFullscreen) {
    SDL_SetWindowBordered(a.window, SDL_TRUE);
    a.coverFullscreen = false;
  } else if (SDL_SetWindowFullscreen(a.window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Warn("App", std::string("full screen: ") + SDL_GetError());
    return;
  }
  if (!on && a.windowedW > 0 && a.windowedH > 0) {
    SDL_SetWindowSize(a.window, a.windowedW, a.windowedH);  // the same size, so the same scale
    SDL_SetWindowPosition(a.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  }
  a.fullscreen = on;
  a.redraw = true;
  UpdateScreenSize();
}

void App::SetHelpVisible(bool on) {
  A().help = on;
  // The sheet covers the game: a tap on it must not reach the level below.
  Input::SetPointerBlocked(on);
}

void App::SetDebugVisible(bool on) {
  auto& a = A();
  // The tester's panel hands out keys: a player's run never shows it.
  if (on && !a.debugRun) return;
  if (a.debug == on) return;
  a.debug = on;
  Log::Line(std::string("App: debug overlay ") + (on ? "on" : "off"));
  CallAll(DebugListeners(), on);
}
bool App::DebugVisible() {
  return A().debug;
}
bool App::DebugRun() {
  return A().debugRun;
}
void App::SetDebugRun(bool on) {
  A().debugRun = on;
  if (!on) SetDebugVisible(false);
}
int App::AddDebugListener(DebugFn fn, Component* owner) {
  const int id = NextListenerId()++;
  if (fn) fn(A().debug);
  DebugListeners().push_back({id, std::move(fn), Ref<Component>(owner), owner != nullptr});
  return id;
}
App::FrameTimes App::LastFrame() {
  const auto& a = A();
  return {a.workMs, a.frameMs, a.fps};
}

void App::SetMotionSensor(Vec3 g) {
  A().motionSensor = g;
}

void App::SetScreenSize(int width, int height) {
  auto& a = A();
  if (width <= 0 || height <= 0 || !a.window) return;
  if (a.fullscreen) ToggleFullscreen();
  SDL_SetWindowSize(a.window, width, height);
  if (a.headless) {
    // The offscreen renderer keeps its surface: make a new one of the new size.
    ReleaseDeviceTextures();
    SDL_DestroyRenderer(a.renderer);
    a.renderer = SDL_CreateRenderer(a.window, -1, SDL_RENDERER_SOFTWARE);
  }
  a.redraw = true;
  UpdateScreenSize();
}

//-----------------------------------------------------------------------------
// [SECTION] listeners
//-----------------------------------------------------------------------------
int App::AddFocusListener(FocusFn fn, Component* owner) {
  const int id = NextListenerId()++;
  FocusListeners().push_back({id, std::move(fn), Ref<Component>(owner), owner != nullptr});
  return id;
}
void App::RemoveFocusListener(int id) {
  std::erase_if(FocusListeners(), [id](const auto& l) { return l.id == id; });
}
void App::SimulateFocus(bool focused) {
  NotifyFocus(focused);
}

int App::AddQuitListener(QuitFn fn, Component* owner) {
  const int id = NextListenerId()++;
  QuitListeners().push_back({id, std::move(fn), Ref<Component>(owner), owner != nullptr});
  return id;
}
void App::RemoveQuitListener(int id) {
  std::erase_if(QuitListeners(), [id](const auto& l) { return l.id == id; });
}

}  // namespace brimble
