// SDL's events as the game's input: the mouse as the primary finger (the right button pins a
// second one, the wheel pinches), real touch fingers, keys and typed text, the accelerometer, and
// the window's own news (closing, resizing, focus, a lost rendering device) handed to its owner.
#pragma once
#include <SDL.h>

#include <map>

#include "engine/core/Math.h"

namespace brimble {

class SdlEventPump {
 public:
  // What the window reports, for the application to act on.
  struct Hooks {
    void (*resized)() = nullptr;            // the drawable may have another size now
    void (*focus)(bool focused) = nullptr;  // the window gained or lost the keyboard
    void (*deviceReset)() = nullptr;        // the renderer's textures are gone
    void (*exposed)() = nullptr;  // what the window showed may be gone (uncovered, shown again)
  };

  // Feeds every waiting event to Input; a quit or a closed window requests the app's quit.
  // `accel` is the opened accelerometer, if any.
  void Pump(SDL_Window* window, SDL_Renderer* renderer, SDL_Sensor* accel, const Hooks& hooks);
  // The accelerometer's last reading as gravity in g, device axes: (0, -1, 0) held upright.
  Vec3 SensorGravity() const { return sensorG_; }

 private:
  Vec2 ToScreen(float windowX, float windowY) const;
  Vec2 FingerToScreen(float nx, float ny) const;
  int FreeFingerId() const;
  bool FingerHoldsZero() const;
  void PinSecondFinger(Vec2 p, bool down);

  SDL_Window* window_ = nullptr;      // of the current Pump
  SDL_Renderer* renderer_ = nullptr;  // of the current Pump
  // Fingers of real touch screens, by SDL's id, to our finger ids (lowest free first).
  std::map<SDL_FingerID, int> fingers_;
  bool mouseLeftDown_ = false;  // the mouse holds finger 0
  // The right button pins a second finger where it was pressed, so two-finger moves can be
  // played with a mouse; -1 while none is pinned.
  int pinnedFinger_ = -1;
  Vec2 pinnedAt_;
  Vec3 sensorG_{0, -1, 0};
};

}  // namespace brimble
