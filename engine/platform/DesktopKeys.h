// The desktop's keys for what a player does with the phone itself or with the window: arrow keys
// tilt the device while held, S shakes it, F11 toggles full screen, F3 outlines the physics
// volumes, F2 the debug overlay (in a --debug run only), H or F1 the key list, Esc closes the list
// or leaves full screen.
// Read from the frame's input, so a script pressing a key does exactly what the player's does.
#pragma once
#include <optional>

#include "engine/core/Math.h"
#include "engine/input/DesktopTilt.h"

namespace brimble {

class DesktopKeys {
 public:
  static constexpr float kShakeHoldExtra =
      0.2f;                                // seconds of shaking beyond the last frame S was held
  static constexpr float kShakeTap = 1.f;  // seconds one press of S shakes at least

  // Acts on this frame's keys after `realSeconds` of real time. `sensor` is the accelerometer's
  // reading in g on a machine that has one: it is the device's tilt while no arrow key turns it.
  void Update(float realSeconds, const std::optional<Vec3>& sensor);
  const DesktopTilt& Tilt() const { return tilt_; }

 private:
  DesktopTilt tilt_;
};

}  // namespace brimble
