#include "engine/platform/SdlEventPump.h"

#include <algorithm>
#include <vector>

#include "engine/input/Input.h"
#include "engine/platform/App.h"
#include "engine/platform/SdlKeys.h"

namespace brimble {

// SDL reports window points with y down; the game wants drawable pixels with y up.
Vec2 SdlEventPump::ToScreen(float windowX, float windowY) const {
  int ww = 1, wh = 1, pw = 1, ph = 1;
  if (window_) SDL_GetWindowSize(window_, &ww, &wh);
  if (renderer_) SDL_GetRendererOutputSize(renderer_, &pw, &ph);
  const float sx = static_cast<float>(pw) / std::max(1, ww);
  const float sy = static_cast<float>(ph) / std::max(1, wh);
  return {windowX * sx, static_cast<float>(ph) - windowY * sy};
}

Vec2 SdlEventPump::FingerToScreen(float nx, float ny) const {
  int pw = 1, ph = 1;
  if (renderer_) SDL_GetRendererOutputSize(renderer_, &pw, &ph);
  return {nx * pw, (1.f - ny) * ph};
}

int SdlEventPump::FreeFingerId() const {
  std::vector<int> used;
  for (const auto& [sdl, id] : fingers_) used.push_back(id);
  if (mouseLeftDown_) used.push_back(0);  // as SDL said, events not yet in a frame included
  if (pinnedFinger_ >= 0) used.push_back(pinnedFinger_);
  for (int id = 0;; ++id)
    if (std::find(used.begin(), used.end(), id) == used.end()) return id;
}

// A real finger is finger 0 (the primary pointer): the mouse keeps off it meanwhile.
bool SdlEventPump::FingerHoldsZero() const {
  const auto& f = fingers_;
  return std::any_of(f.begin(), f.end(), [](const auto& e) { return e.second == 0; });
}

// The pinned finger never takes finger 0, which stays the left button's (the primary pointer),
// and it is lifted where it was put down, wherever the mouse is by then.
void SdlEventPump::PinSecondFinger(Vec2 p, bool down) {
  if (down && pinnedFinger_ < 0) {
    auto taken = [&](int id) {
      for (const auto& [sdl, f] : fingers_)
        if (f == id) return true;
      return false;
    };
    int id = 1;
    while (taken(id)) ++id;
    pinnedFinger_ = id;
    pinnedAt_ = p;
    Input::FeedPointer(id, p, true);
  } else if (!down && pinnedFinger_ >= 0) {
    Input::FeedPointer(pinnedFinger_, pinnedAt_, false);
    pinnedFinger_ = -1;
  }
}

void SdlEventPump::Pump(SDL_Window* window, SDL_Renderer* renderer, SDL_Sensor* accel,
                        const Hooks& hooks) {
  window_ = window;
  renderer_ = renderer;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        App::RequestQuit();
        break;
      case SDL_MOUSEMOTION:
        // While the pinned finger alone holds the screen, the mouse on its way to the other
        // finger's place is no finger on the glass: fed, it would move the game's pointer, and
        // whatever the pinned finger pressed would read the trip as its own finger swiping. A
        // script's two fingers go down together with the pointer on finger 0; so does the left
        // button here, and the pointer follows it again from its press.
        if (e.motion.which != SDL_TOUCH_MOUSEID && !FingerHoldsZero() &&
            (pinnedFinger_ < 0 || mouseLeftDown_))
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
          if (FingerHoldsZero() && down != mouseLeftDown_) break;
          mouseLeftDown_ = down;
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
        fingers_[e.tfinger.fingerId] = id;
        Input::FeedPointer(id, FingerToScreen(e.tfinger.x, e.tfinger.y), true);
        break;
      }
      case SDL_FINGERMOTION:
        if (auto it = fingers_.find(e.tfinger.fingerId); it != fingers_.end())
          Input::FeedPointerMove(it->second, FingerToScreen(e.tfinger.x, e.tfinger.y));
        break;
      case SDL_FINGERUP:
        if (auto it = fingers_.find(e.tfinger.fingerId); it != fingers_.end()) {
          Input::FeedPointer(it->second, FingerToScreen(e.tfinger.x, e.tfinger.y), false);
          fingers_.erase(it);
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
            if (hooks.resized) hooks.resized();
            break;
          case SDL_WINDOWEVENT_CLOSE:  // closing the window is quitting, whatever SDL's hints say
            App::RequestQuit();
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            if (hooks.focus) hooks.focus(true);
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            if (hooks.focus) hooks.focus(false);
            break;
          case SDL_WINDOWEVENT_EXPOSED:
          case SDL_WINDOWEVENT_SHOWN:
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_MAXIMIZED:
          case SDL_WINDOWEVENT_RESIZED:
            if (hooks.exposed) hooks.exposed();
            break;
          default:
            break;
        }
        break;
      case SDL_SENSORUPDATE:
        if (accel && e.sensor.which == SDL_SensorGetInstanceID(accel)) {
          // SDL reads +g on y for a phone held upright (the push that holds it up); the game's
          // reading is gravity itself, in g: (0, -1, 0).
          sensorG_ =
              Vec3{-e.sensor.data[0], -e.sensor.data[1], -e.sensor.data[2]} / SDL_STANDARD_GRAVITY;
        }
        break;
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET:
        if (hooks.deviceReset) hooks.deviceReset();
        break;
      default:
        break;
    }
  }
}

}  // namespace brimble
