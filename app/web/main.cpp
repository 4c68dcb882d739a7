// Entry point of the browser edition. The page (web/shell.html) mounts the persistent data folder
// and sizes the canvas before this runs; the browser then drives the game one frame per
// animation frame: App::Step never blocks or sleeps here.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <string>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/files/Log.h"
#include "engine/files/SettingsStore.h"
#include "engine/input/Input.h"
#include "engine/platform/App.h"
#include "engine/platform/Device.h"
#include "engine/platform/plugins/DesktopAdNetwork.h"
#include "engine/ui/EventSystem.h"
#include "game/framework/GoManager.h"
#include "game/level/LevelBehaviour.h"
#include "game/level/LevelController.h"

namespace {

unsigned long long syncedWrites = 0;
double stepMsTotal = 0;  // our own work per frame, for the page's measurements
int stepCount = 0;

// The store's file lives in the browser's IndexedDB through emscripten's IDBFS: after a frame
// that wrote, the folder is copied there in one transaction, so a reload or a closed tab loses at
// most that frame and never finds half a store.
void PersistIfChanged() {
  const unsigned long long writes = brimble::SettingsStore::Get().WriteCount();
  if (writes == syncedWrites) return;
  syncedWrites = writes;
  EM_ASM({ if (Module.brimblePersist) Module.brimblePersist(); });
}

void Frame() {
  const double t0 = emscripten_get_now();
  const bool going = brimble::App::Step();
  stepMsTotal += emscripten_get_now() - t0;
  ++stepCount;
  if (brimble::App::FramesRun() == 1) EM_ASM({
      Module.brimbleFirstFrame = performance.now();
      if (Module.brimbleFirstFrameDrawn) Module.brimbleFirstFrameDrawn();
    });
  if (!going) {
    emscripten_cancel_main_loop();
    brimble::App::Shutdown();
    PersistIfChanged();
    return;
  }
  PersistIfChanged();
}

}  // namespace

// Device motion from the page (web/brimble.js), in g and the device's axes (x right, y up the
// screen, z toward the player), as the desktop's tilt keys give it.
extern "C" EMSCRIPTEN_KEEPALIVE void brimble_web_motion(float x, float y, float z) {
  brimble::App::SetMotionSensor({x, y, z});
}

extern "C" EMSCRIPTEN_KEEPALIVE void brimble_web_shake(float seconds) {
  brimble::Input::Shake(seconds);
}

// Where an object of that name or path is drawn, as "x,y" in the page's CSS pixels (the centre
// of its rectangle, from the page's corner: the canvas sits inside the safe area), or "" when no
// active object has that name: the page's tests touch it there.
extern "C" EMSCRIPTEN_KEEPALIVE const char* brimble_web_where(const char* path) {
  static std::string out;
  out.clear();
  brimble::SceneObject* o = brimble::Scene::Get().Find(path);
  if (!o) return out.c_str();
  const brimble::Vec2 c = brimble::EventSystem::ScreenRectOf(*o).Center();
  const double left = EM_ASM_DOUBLE({ return Module.canvas.getBoundingClientRect().left; });
  const double top = EM_ASM_DOUBLE({ return Module.canvas.getBoundingClientRect().top; });
  const double width = EM_ASM_DOUBLE({ return Module.canvas.getBoundingClientRect().width || 1; });
  // Screen pixels per CSS pixel: the device's ratio with WebGL, 1 on the software fallback.
  const double ratio = brimble::Device::ScreenWidth() / width;
  out = std::to_string(left + c.x / ratio) + "," +
        std::to_string(top + (brimble::Device::ScreenHeight() - c.y) / ratio);
  return out.c_str();
}

// The root name of the level being played ("Level07"), or "" between levels: the page's tests
// play that level's solution (the reward level comes in between when it is due).
extern "C" EMSCRIPTEN_KEEPALIVE const char* brimble_web_level() {
  static std::string out;
  out.clear();
  auto* lc = brimble::GoManager::GetController<brimble::LevelController>();
  if (brimble::LevelBehaviour* level = lc ? lc->currentLevel.get() : nullptr)
    out = level->Object()->Name();
  return out.c_str();
}

// Whether the house ad's full-screen picture is up: a touch meanwhile lands on the ad, not the
// level, so the page's tests wait for it to close.
extern "C" EMSCRIPTEN_KEEPALIVE int brimble_web_ad_showing() {
  return brimble::DesktopAdNetwork::Showing() != brimble::DesktopAdNetwork::Overlay::None;
}

// Another tab took the game over: this one stops where it is and writes nothing more.
extern "C" EMSCRIPTEN_KEEPALIVE void brimble_web_pause() {
  emscripten_pause_main_loop();
}

// A stored integer as the game reads it (tests check that progress survived a reload).
extern "C" EMSCRIPTEN_KEEPALIVE int brimble_web_stored_int(const char* key, int fallback) {
  return brimble::SettingsStore::Get().GetInt(key, fallback);
}

// The mean time of our own frame work (milliseconds) since the last call.
extern "C" EMSCRIPTEN_KEEPALIVE double brimble_web_frame_ms() {
  const double ms = stepCount ? stepMsTotal / stepCount : 0;
  stepMsTotal = 0;
  stepCount = 0;
  return ms;
}

int main() {
  // Every line reaches the browser's console; the page files the everyday ones under its debug
  // level and keeps warnings for what went wrong.
  brimble::Log::SetVerbose(true);
  brimble::AppOptions o;
  double cssW = 0, cssH = 0;
  emscripten_get_element_css_size("#canvas", &cssW, &cssH);
  // CSS pixels: the window is high-DPI, so SDL draws at the device's pixel ratio.
  o.screenWidth = static_cast<int>(std::lround(cssW));
  o.screenHeight = static_cast<int>(std::lround(cssH));
  o.dataFolder = "/data";
  o.vsync = true;
  // A phone has no keys to list: the desktop's key help is left out on a touch screen.
  o.keyHelp = EM_ASM_INT({ return ("ontouchstart" in window || navigator.maxTouchPoints > 0) ? 0 : 1; }) != 0;
  // Without WebGL SDL draws through its software frame, one pixel per CSS pixel (AppOptions).
  o.highDpi = EM_ASM_INT({
    const c = document.createElement("canvas");
    return (c.getContext("webgl2") || c.getContext("webgl")) ? 1 : 0;
  }) != 0;
  std::string error;
  if (!brimble::App::Init(o, error)) {
    brimble::Log::Error("web", error);
    EM_ASM({ if (Module.brimbleFailed) Module.brimbleFailed(UTF8ToString($0)); }, error.c_str());
    return 1;
  }
  syncedWrites = brimble::SettingsStore::Get().WriteCount();
  emscripten_set_main_loop(Frame, 0, false);
  return 0;
}
