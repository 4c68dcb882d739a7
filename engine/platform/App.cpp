// The SDL application: window or offscreen screen, renderer, sound, event pump, frame pacing,
// the desktop stand-ins for tilt and shake, and the help overlay drawn above every canvas.
//
// [SECTION] state  [SECTION] keys  [SECTION] overlay  [SECTION] events  [SECTION] init
// [SECTION] frame  [SECTION] listeners
#include "engine/platform/App.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <vector>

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
#include "engine/input/DesktopTilt.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/platform/DesktopWindow.h"
#include "engine/platform/Device.h"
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
constexpr float kShakeHoldExtra = 0.2f;  // seconds of shaking beyond the last frame S was held
constexpr float kShakeTap = 1.f;         // seconds one press of S shakes at least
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
  float workMs = 0, frameMs = 0;  // the last frame's own work and whole length
  int fpsFrames = 0;              // frames counted in the current second
  double fpsSince = 0;            // unscaled time the current second began
  float fps = 0;                  // frames in the last whole second
  bool keyHelp = true;  // the key list and its start-up tip exist at all
  bool vsync = true;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Sensor* accel = nullptr;
  Vec3 sensorG{0, -1, 0};
  DesktopTilt tilt;
  Uint64 lastCounter = 0;
  Uint64 frameDeadline = 0;
  long long frames = 0;
  double startHintUntil = 0;
  // Fingers of real touch screens, by SDL's id, to our finger ids (lowest free first).
  std::map<SDL_FingerID, int> fingers;
  bool mouseLeftDown = false;  // the mouse holds finger 0
  // The right button pins a second finger where it was pressed, so two-finger moves can be
  // played with a mouse; -1 while none is pinned.
  int pinnedFinger = -1;
  Vec2 pinnedAt;
  // Help overlay: one texture of wrapped lines, rebuilt when the size or language changes.
  TTF_Font* font = nullptr;
  int fontSize = 0;
  SDL_Texture* helpText = nullptr;
  SDL_Texture* hintText = nullptr;
  int helpW = 0, helpH = 0, hintW = 0, hintH = 0, textKey = -1;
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

bool ChineseText() {
  const auto l = Device::Language();
  return l == SystemLanguage::Chinese || l == SystemLanguage::ChineseSimplified ||
         l == SystemLanguage::ChineseTraditional;
}

//-----------------------------------------------------------------------------
// [SECTION] keys
//-----------------------------------------------------------------------------
Key KeyFromSdl(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9)
    return static_cast<Key>(static_cast<int>(Key::Num0) + (k - SDLK_0));
  if (k >= SDLK_KP_1 && k <= SDLK_KP_9)
    return static_cast<Key>(static_cast<int>(Key::Num1) + (k - SDLK_KP_1));
  if (k >= SDLK_F1 && k <= SDLK_F12)
    return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
  switch (k) {
    case SDLK_KP_0:
      return Key::Num0;
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Return;
    case SDLK_ESCAPE:
      return Key::Escape;
    case SDLK_BACKSPACE:
      return Key::Backspace;
    case SDLK_TAB:
      return Key::Tab;
    case SDLK_DELETE:
      return Key::Delete;
    case SDLK_INSERT:
      return Key::Insert;
    case SDLK_HOME:
      return Key::Home;
    case SDLK_END:
      return Key::End;
    case SDLK_PAGEUP:
      return Key::PageUp;
    case SDLK_PAGEDOWN:
      return Key::PageDown;
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_LSHIFT:
      return Key::LeftShift;
    case SDLK_RSHIFT:
      return Key::RightShift;
    case SDLK_LCTRL:
      return Key::LeftCtrl;
    case SDLK_RCTRL:
      return Key::RightCtrl;
    case SDLK_LALT:
      return Key::LeftAlt;
    case SDLK_RALT:
      return Key::RightAlt;
    case SDLK_MINUS:
    case SDLK_KP_MINUS:
      return Key::Minus;
    case SDLK_EQUALS:
      return Key::Equals;
    case SDLK_PERIOD:
    case SDLK_KP_PERIOD:
      return Key::Period;
    case SDLK_COMMA:
      return Key::Comma;
    case SDLK_SLASH:
      return Key::Slash;
    default:
      return Key::None;
  }
}

//-----------------------------------------------------------------------------
// [SECTION] overlay
//-----------------------------------------------------------------------------
struct HelpRow {
  const char* key;
  const char* what;
};
struct HelpText {
  const char* title;
  HelpRow rows[11];
  const char* hint;
};
const HelpText kHelpEnglish = {"Desktop keys",
                               {{"Mouse", "tap and drag, as your finger would"},
                                {"Right button",
                                 "hold: a second finger stays where you pressed; then tap or "
                                 "drag with the left button for two-finger moves"},
                                {"Wheel", "over a picture: pinch (up spreads, down closes)"},
                                {"Arrow keys", "hold to tilt the phone that way"},
                                {"S", "hold to shake the phone"},
                                {"P", "hold to save screenshots"},
                                {"F11", "full screen"},
                                {"F2", "frame counter and test panel"},
                                {"F3", "outline the physics volumes"},
                                {"H, F1", "show or hide this list"},
                                {"Esc", "close this list (a tap does too)"}},
                               "H: keys for two fingers, tilt, shake and pinch"};
const HelpText kHelpChinese = {
    "电脑按键",
    {{"鼠标", "点击和拖动，就像你的手指"},
     {"右键", "按住：第二根手指留在按下的地方，再用左键点击或拖动，完成双指操作"},
     {"滚轮", "在图片上滚动：双指缩放（向上张开，向下捏合）"},
     {"方向键", "按住：向那一边倾斜手机"},
     {"S", "按住：摇晃手机"},
     {"P", "按住：保存截图"},
     {"F11", "全屏"},
     {"F2", "帧率和测试面板"},
     {"F3", "显示物理碰撞框"},
     {"H、F1", "显示或隐藏本列表"},
     {"Esc", "关闭本列表（点一下也可以）"}},
    "按 H 查看双指、倾斜、摇晃和缩放的按键"};

constexpr SDL_Color kWhite{255, 255, 255, 255};
constexpr SDL_Color kAccent{255, 210, 90, 255};

void FreeOverlayTextures() {
  auto& a = A();
  if (a.helpText) SDL_DestroyTexture(a.helpText);
  if (a.hintText) SDL_DestroyTexture(a.hintText);
  a.helpText = a.hintText = nullptr;
  a.textKey = -1;
}

SDL_Surface* TextSurface(const char* text, SDL_Color c, int wrap) {
  SDL_Surface* s =
      TTF_RenderUTF8_Blended_Wrapped(A().font, text, c, static_cast<Uint32>(std::max(1, wrap)));
  if (s) SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);  // pieces never overlap: copy exactly
  return s;
}

SDL_Texture* ToTexture(SDL_Surface* s, int& w, int& h) {
  if (!s) return nullptr;
  SDL_Texture* t = SDL_CreateTextureFromSurface(A().renderer, s);
  if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  w = s->w;
  h = s->h;
  SDL_FreeSurface(s);
  return t;
}

// The help list as one picture: a bold title, then the keys in a column of their own in the
// accent colour and what they do beside them, wrapped to the width.
SDL_Texture* RenderHelp(const HelpText& text, int width, int& w, int& h) {
  auto& a = A();
  const int size = a.fontSize;
  const int gap = size;
  TTF_SetFontStyle(a.font, TTF_STYLE_BOLD);
  TTF_SetFontSize(a.font, size * 5 / 4);
  SDL_Surface* title = TextSurface(text.title, kAccent, width);
  TTF_SetFontSize(a.font, size);
  int keyColumn = 0;
  std::vector<SDL_Surface*> keys, whats;
  for (const auto& row : text.rows) {
    keys.push_back(TextSurface(row.key, kAccent, width));
    if (keys.back()) keyColumn = std::max(keyColumn, keys.back()->w);
  }
  TTF_SetFontStyle(a.font, TTF_STYLE_NORMAL);
  const int whatWidth = std::max(size * 4, width - keyColumn - gap);
  int total = title ? title->h + size / 2 : 0;
  for (size_t i = 0; i < keys.size(); ++i) {
    whats.push_back(TextSurface(text.rows[i].what, kWhite, whatWidth));
    total += std::max(keys[i] ? keys[i]->h : 0, whats.back() ? whats.back()->h : 0) + size / 4;
  }
  SDL_Surface* sheet =
      SDL_CreateRGBSurfaceWithFormat(0, width, std::max(1, total), 32, SDL_PIXELFORMAT_RGBA32);
  int y = 0;
  if (sheet) {
    SDL_FillRect(sheet, nullptr, SDL_MapRGBA(sheet->format, 0, 0, 0, 0));
    if (title) {
      SDL_Rect at{0, 0, title->w, title->h};
      SDL_BlitSurface(title, nullptr, sheet, &at);
      y = title->h + size / 2;
    }
    for (size_t i = 0; i < keys.size(); ++i) {
      int rowH = 0;
      if (keys[i]) {
        SDL_Rect at{0, y, keys[i]->w, keys[i]->h};
        SDL_BlitSurface(keys[i], nullptr, sheet, &at);
        rowH = keys[i]->h;
      }
      if (whats[i]) {
        SDL_Rect at{keyColumn + gap, y, whats[i]->w, whats[i]->h};
        SDL_BlitSurface(whats[i], nullptr, sheet, &at);
        rowH = std::max(rowH, whats[i]->h);
      }
      y += rowH + size / 4;
    }
  }
  if (title) SDL_FreeSurface(title);
  for (auto* k : keys)
    if (k) SDL_FreeSurface(k);
  for (auto* x : whats)
    if (x) SDL_FreeSurface(x);
  return ToTexture(sheet, w, h);
}

// Builds the overlay's text textures for this screen size and language, once per change.
bool PrepareOverlayText(int screenW) {
  auto& a = A();
  if (!a.ttf) return false;
  const int size = std::clamp(screenW / 28, 11, 40);
  const int key = size * 2 + (ChineseText() ? 1 : 0);
  const HelpText& text = ChineseText() ? kHelpChinese : kHelpEnglish;
  if (a.textKey != key) {
    FreeOverlayTextures();
    if (!a.font || a.fontSize != size) {
      if (a.font) TTF_CloseFont(a.font);
      a.font = TTF_OpenFont(UiFontPath().c_str(), size);
      a.fontSize = size;
      if (!a.font) {
        Log::Warn("App", std::string("help overlay font: ") + TTF_GetError());
        return false;
      }
    }
    a.hintText = ToTexture(TextSurface(text.hint, kWhite, screenW * 84 / 100), a.hintW, a.hintH);
    a.textKey = key;
  }
  // The key sheet is a dozen labels: made when first asked for, not on the first frame.
  if (a.help && !a.helpText) a.helpText = RenderHelp(text, screenW * 80 / 100, a.helpW, a.helpH);
  return a.help ? a.helpText != nullptr : a.hintText != nullptr;
}

void FillRect(SDL_Renderer* r, int x, int y, int w, int h, SDL_Color c) {
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
  const SDL_Rect rect{x, y, w, h};
  SDL_RenderFillRect(r, &rect);
}

// A small phone outline at the right edge, turned as the desktop keys tilt it, so the player
// sees what the arrow keys and S are doing.
void DrawTiltBadge(SDL_Renderer* r, int w, int h) {
  auto& a = A();
  if (a.tilt.Upright() && !Input::Shaking()) return;
  const float unit = std::max(8.f, w / 30.f);
  float cx = w - unit * 1.6f, cy = h * 0.5f;  // the right edge's middle: clear of HUDs and banners
  if (Input::Shaking()) cx += ((Time::frameCount % 2) ? 1 : -1) * unit * 0.25f;
  // Roll turns the outline on screen; pitch squashes it, as a phone seen tipping away.
  const float roll = -a.tilt.Roll() * kDeg2Rad;
  const float squash = std::max(0.15f, std::cos(a.tilt.Pitch() * kDeg2Rad));
  const float hw = unit * 0.8f, hh = unit * 1.4f * squash;
  const SDL_FPoint corners[4] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i) {
    const float x = corners[i].x * std::cos(roll) - corners[i].y * std::sin(roll);
    const float y = corners[i].x * std::sin(roll) + corners[i].y * std::cos(roll);
    v[i].position = {cx + x, cy + y};
    v[i].color = {40, 44, 60, 220};
    v[i].tex_coord = {0, 0};
  }
  const int idx[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(r, nullptr, v, 4, idx, 6);
  // The screen of the phone, a little inside the outline.
  for (int i = 0; i < 4; ++i) {
    v[i].position.x = cx + (v[i].position.x - cx) * 0.8f;
    v[i].position.y = cy + (v[i].position.y - cy) * 0.85f;
    v[i].color = {120, 200, 255, 230};
  }
  SDL_RenderGeometry(r, nullptr, v, 4, idx, 6);
}

void DrawOverlays(SDL_Renderer* r) {
  auto& a = A();
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(r, &w, &h);
  DrawVolumeOutlines(r, h);
  DrawTiltBadge(r, w, h);
  if (!a.keyHelp) a.help = false;
  const bool hint =
      a.keyHelp && !a.headless && !a.help && Time::unscaledTime < a.startHintUntil;
  if (!a.help && !hint) return;
  if (!PrepareOverlayText(w)) return;
  const int pad = a.fontSize;
  if (a.help) {
    const int pw = a.helpW + pad * 2, ph = a.helpH + pad * 2;
    const int px = (w - pw) / 2, py = (h - ph) / 2;
    FillRect(r, 0, 0, w, h, {0, 0, 0, 110});
    FillRect(r, px, py, pw, ph, {28, 32, 48, 235});
    FillRect(r, px, py, pw, std::max(2, pad / 5), kAccent);
    const SDL_Rect dst{px + pad, py + pad, a.helpW, a.helpH};
    SDL_RenderCopy(r, a.helpText, nullptr, &dst);
  } else if (a.hintText) {
    const int pw = a.hintW + pad, ph = a.hintH + pad / 2;
    // Over the bottom edge, where the banner is: the top carries the HUD's caption and the
    // level list's ribbon, which a new player reads first.
    const int px = (w - pw) / 2, py = h - ph - pad / 2;
    FillRect(r, px, py, pw, ph, {28, 32, 48, 200});
    const SDL_Rect dst{px + pad / 2, py + pad / 4, a.hintW, a.hintH};
    SDL_RenderCopy(r, a.hintText, nullptr, &dst);
  }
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

bool Capture(const std::filesystem::path& file, bool drawFirst, std::string& error) {
  auto& a = A();
  if (!a.renderer) {
    error = "no screen to capture";
    return false;
  }
  if (drawFirst) DrawScreen(nullptr);
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(a.renderer, &w, &h);
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    error = SDL_GetError();
    return false;
  }
  bool ok =
      SDL_RenderReadPixels(a.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) == 0;
  if (!ok) error = std::string("cannot read the screen: ") + SDL_GetError();
  if (ok && file.has_parent_path()) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) {
      error = "cannot create " + file.parent_path().string() + ": " + ec.message();
      ok = false;
    }
  }
  if (ok && IMG_SavePNG(s, file.string().c_str()) != 0) {
    error = std::string("cannot write the PNG: ") + IMG_GetError();
    ok = false;
  }
  SDL_FreeSurface(s);
  return ok;
}

//-----------------------------------------------------------------------------
// [SECTION] events
//-----------------------------------------------------------------------------
// SDL reports window points with y down; the game wants drawable pixels with y up.
Vec2 ToScreen(float windowX, float windowY) {
  auto& a = A();
  int ww = 1, wh = 1, pw = 1, ph = 1;
  if (a.window) SDL_GetWindowSize(a.window, &ww, &wh);
  if (a.renderer) SDL_GetRendererOutputSize(a.renderer, &pw, &ph);
  const float sx = static_cast<float>(pw) / std::max(1, ww);
  const float sy = static_cast<float>(ph) / std::max(1, wh);
  return {windowX * sx, static_cast<float>(ph) - windowY * sy};
}

Vec2 FingerToScreen(float nx, float ny) {
  int pw = 1, ph = 1;
  if (A().renderer) SDL_GetRendererOutputSize(A().renderer, &pw, &ph);
  return {nx * pw, (1.f - ny) * ph};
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

int FreeFingerId() {
  std::vector<int> used;
  for (const auto& [sdl, id] : A().fingers) used.push_back(id);
  if (A().mouseLeftDown) used.push_back(0);  // as SDL said, events not yet in a frame included
  if (A().pinnedFinger >= 0) used.push_back(A().pinnedFinger);
  for (int id = 0;; ++id)
    if (std::find(used.begin(), used.end(), id) == used.end()) return id;
}

// A real finger is finger 0 (the primary pointer): the mouse keeps off it meanwhile.
bool FingerHoldsZero() {
  const auto& f = A().fingers;
  return std::any_of(f.begin(), f.end(), [](const auto& e) { return e.second == 0; });
}

// The pinned finger never takes finger 0, which stays the left button's (the primary pointer),
// and it is lifted where it was put down, wherever the mouse is by then.
void PinSecondFinger(Vec2 p, bool down) {
  auto& a = A();
  if (down && a.pinnedFinger < 0) {
    auto taken = [&](int id) {
      for (const auto& [sdl, f] : a.fingers)
        if (f == id) return true;
      return false;
    };
    int id = 1;
    while (taken(id)) ++id;
    a.pinnedFinger = id;
    a.pinnedAt = p;
    Input::FeedPointer(id, p, true);
  } else if (!down && a.pinnedFinger >= 0) {
    Input::FeedPointer(a.pinnedFinger, a.pinnedAt, false);
    a.pinnedFinger = -1;
  }
}

void PumpEvents() {
  auto& a = A();
  SDL_Event e;
  // A window manager may resize the window without a size event reaching us (a bare X server
  // leaving full screen): the drawable size is read every frame instead of trusted to events.
  if (!a.headless) UpdateScreenSize();
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        App::RequestQuit();
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID && !FingerHoldsZero())
          Input::FeedPointerMove(
              0, ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) break;
        const Vec2 p = ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        const bool down = e.type == SDL_MOUSEBUTTONDOWN;
        if (e.button.button == SDL_BUTTON_LEFT) {
          // A finger already on finger 0 keeps it: the mouse waits rather than take its place.
          if (FingerHoldsZero() && down != a.mouseLeftDown) break;
          a.mouseLeftDown = down;
          Input::FeedPointer(0, p, down);
        } else if (e.button.button == SDL_BUTTON_RIGHT) {
          Input::FeedMouseButton(1, p, down);
          PinSecondFinger(p, down);
        } else if (e.button.button == SDL_BUTTON_MIDDLE)
          Input::FeedMouseButton(2, p, down);
        break;
      }
      case SDL_MOUSEWHEEL: {
        if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
        float steps = e.wheel.preciseY;
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
        int mx = 0, my = 0;
        SDL_GetMouseState(&mx, &my);
        if (steps != 0)
          Input::FeedWheel(ToScreen(static_cast<float>(mx), static_cast<float>(my)), steps);
        break;
      }
      case SDL_FINGERDOWN: {
        const int id = FreeFingerId();
        a.fingers[e.tfinger.fingerId] = id;
        Input::FeedPointer(id, FingerToScreen(e.tfinger.x, e.tfinger.y), true);
        break;
      }
      case SDL_FINGERMOTION:
        if (auto it = a.fingers.find(e.tfinger.fingerId); it != a.fingers.end())
          Input::FeedPointerMove(it->second, FingerToScreen(e.tfinger.x, e.tfinger.y));
        break;
      case SDL_FINGERUP:
        if (auto it = a.fingers.find(e.tfinger.fingerId); it != a.fingers.end()) {
          Input::FeedPointer(it->second, FingerToScreen(e.tfinger.x, e.tfinger.y), false);
          a.fingers.erase(it);
        }
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        if (e.key.repeat) break;
        if (const Key k = KeyFromSdl(e.key.keysym.sym); k != Key::None)
          Input::FeedKey(k, e.type == SDL_KEYDOWN);
        break;
      case SDL_TEXTINPUT:
        Input::FeedText(e.text.text);
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            UpdateScreenSize();
            break;
          case SDL_WINDOWEVENT_CLOSE:  // closing the window is quitting, whatever SDL's hints say
            App::RequestQuit();
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            NotifyFocus(true);
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            NotifyFocus(false);
            break;
          default:
            break;
        }
        break;
      case SDL_SENSORUPDATE:
        if (a.accel && e.sensor.which == SDL_SensorGetInstanceID(a.accel)) {
          // SDL reads +g on y for a phone held upright (the push that holds it up); the game's
          // reading is gravity itself, in g: (0, -1, 0).
          a.sensorG =
              Vec3{-e.sensor.data[0], -e.sensor.data[1], -e.sensor.data[2]} / SDL_STANDARD_GRAVITY;
        }
        break;
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET:
        UiRenderer::Get().ReleaseDeviceResources();  // the textures are gone with the device
        FreeOverlayTextures();
        break;
      default:
        break;
    }
  }
}

// The desktop keys, read from this frame's input so that scripts pressing them do the same.
void HandleDesktopKeys(float realSeconds) {
  auto& a = A();
  if (Input::GetKeyDown(Key::F11)) App::ToggleFullscreen();
  if (Input::GetKeyDown(Key::F3)) Physics::SetShowVolumes(!Physics::ShowVolumes());
  if (Input::GetKeyDown(Key::H) || Input::GetKeyDown(Key::F1)) App::SetHelpVisible(!a.help);
  if (a.help && Input::PressSwallowed()) App::SetHelpVisible(false);  // a tap puts it away
  if (Input::GetKeyDown(Key::F2)) App::SetDebugVisible(!a.debug);
  if (Input::GetKeyDown(Key::Escape)) {
    if (a.help)
      App::SetHelpVisible(false);
    else if (a.fullscreen)
      App::ToggleFullscreen();
  }
  if (Input::GetKeyDown(Key::S)) Input::Shake(kShakeTap);
  if (Input::GetKey(Key::S)) Input::Shake(kShakeHoldExtra);

  a.tilt.Update(realSeconds, Input::GetKey(Key::Left), Input::GetKey(Key::Right),
                Input::GetKey(Key::Up), Input::GetKey(Key::Down));
  Input::SetDeviceTilt(a.accel && a.tilt.Upright() ? a.sensorG : a.tilt.Gravity());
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
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
        Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
      Log::Warn("App", std::string("no sound device (") + Mix_GetError() + ")" +
                           (attempt == 0 ? "; playing silently" : ""));
      continue;
    }
    a.audio = true;
    Mix_AllocateChannels(16);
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

void CloseAll() {
  auto& a = A();
  Engine::Get().ClearPlatform();
  Device::SetCaptureHandler(nullptr);
  FreeOverlayTextures();
  if (a.font) TTF_CloseFont(a.font);
  a.font = nullptr;
  if (a.renderer) {
    UiRenderer::Get().ReleaseDeviceResources();
    SDL_DestroyRenderer(a.renderer);
  }
  if (a.window) SDL_DestroyWindow(a.window);
  if (a.accel) SDL_SensorClose(a.accel);
  if (a.audio) {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    Mix_CloseAudio();
  }
  Mix_Quit();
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
  if (a.dataLock.Take(data, lockWhy) == FolderLock::Result::kHeld) {
    error = lockWhy + "; close it first";
    a = AppState{};
    return false;
  }
  if (!Log::OpenFile(data / "brimble.log"))
    Log::Warn("App", "cannot write the log in " + data.string());
  if (!SettingsStore::Get().Open(data))
    Log::Error("App", "no settings file in " + data.string() + "; progress will not be kept");

  if (options.headless) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // Pure software drawing: the same pixels on every machine, and no GL driver loaded behind
    // the offscreen window (which would also keep memory it never gives back).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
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
  const Uint32 flags =
      options.headless ? SDL_WINDOW_HIDDEN : (SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  a.window =
      SDL_CreateWindow("Brimble", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (!a.window) {
    error = std::string("cannot open the window: ") + SDL_GetError();
    CloseAll();
    return false;
  }
  if (options.headless) {
    a.renderer = SDL_CreateRenderer(a.window, -1, SDL_RENDERER_SOFTWARE);
  } else {
    a.renderer = SDL_CreateRenderer(
        a.window, -1, SDL_RENDERER_ACCELERATED | (a.vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
    if (!a.renderer) a.renderer = SDL_CreateRenderer(a.window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!a.renderer) {
    error = std::string("cannot create a renderer: ") + SDL_GetError();
    CloseAll();
    return false;
  }
  if (!options.headless) {
    SDL_SetWindowMinimumSize(a.window, 180, 240);
    SetWindowIcon();
  }
  IMG_Init(IMG_INIT_PNG);
  a.ttf = TTF_Init() == 0;
  if (!a.ttf) Log::Warn("App", std::string("no text rendering: ") + TTF_GetError());
  if (!options.headless) {
    OpenAudio();
    OpenAccelerometer();
  }
  UpdateScreenSize();
  if (options.headless) Device::SetScreenSize(w, h);  // offscreen output is exactly this size
  if (remembered.fullscreen) App::ToggleFullscreen();

  // The machine's part of the frame: its events and desktop keys in step 2, drawing in step 10.
  Engine::Get().SetPlatform({
      .pollEvents = PumpEvents,
      .afterInput = [] { HandleDesktopKeys(Time::unscaledDeltaTime); },
      .draw =
          [] {
            DrawScreen(&FrameUi());
            Device::FlushCaptures();
            SDL_RenderPresent(A().renderer);
          },
  });
  Device::SetCaptureHandler(Capture);
  a.running = true;
  a.debug = options.debug;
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
            std::to_string(Device::ScreenWidth()) + "x" + std::to_string(Device::ScreenHeight()) +
            (a.audio ? "" : ", no sound"));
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
  ++a.frames;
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
  UpdateScreenSize();
}

void App::SetHelpVisible(bool on) {
  A().help = on;
  // The sheet covers the game: a tap on it must not reach the level below.
  Input::SetPointerBlocked(on);
}

void App::SetDebugVisible(bool on) {
  auto& a = A();
  if (a.debug == on) return;
  a.debug = on;
  Log::Line(std::string("App: debug overlay ") + (on ? "on" : "off"));
  CallAll(DebugListeners(), on);
}
bool App::DebugVisible() {
  return A().debug;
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

void App::SetScreenSize(int width, int height) {
  auto& a = A();
  if (width <= 0 || height <= 0 || !a.window) return;
  if (a.fullscreen) ToggleFullscreen();
  SDL_SetWindowSize(a.window, width, height);
  if (a.headless) {
    // The offscreen renderer keeps its surface: make a new one of the new size.
    UiRenderer::Get().ReleaseDeviceResources();
    FreeOverlayTextures();
    SDL_DestroyRenderer(a.renderer);
    a.renderer = SDL_CreateRenderer(a.window, -1, SDL_RENDERER_SOFTWARE);
  }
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
