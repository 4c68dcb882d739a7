// Arrow-key tilt for desktops without an accelerometer.
#include "engine/input/DesktopTilt.h"

#include <algorithm>
#include <cmath>

namespace brimble {

namespace {

// Moves `angle` toward the held direction, or back toward 0 when neither or both are held.
float Turn(float angle, bool plus, bool minus, float step, float limit) {
  if (plus != minus) return std::clamp(angle + (plus ? step : -step), -limit, limit);
  if (angle > 0) return std::max(0.f, angle - step);
  return std::min(0.f, angle + step);
}

}  // namespace

void DesktopTilt::Update(float seconds, bool left, bool right, bool up, bool down) {
  const float dt = std::max(0.f, seconds);
  const float step = kDegreesPerSecond * dt;
  const float before = roll_;
  roll_ = Turn(roll_, left, right, step, kMaxRoll);
  // A held roll that reaches the side rests there before it turns on to upside down.
  const bool turningOut = left != right && std::abs(roll_) > std::abs(before);
  if (!turningOut) {
    if (left == right) onSide_ = 0;  // let go: the next hold rests on the side again
  } else if (std::abs(before) <= 90.f && std::abs(roll_) > 90.f && onSide_ < kSideSeconds) {
    roll_ = std::copysign(90.f, roll_);
    onSide_ += dt;
  } else if (std::abs(before) == 90.f && onSide_ < kSideSeconds) {
    roll_ = before;
    onSide_ += dt;
  }
  pitch_ = Turn(pitch_, up, down, step, kMaxPitch);
}

Vec3 DesktopTilt::Gravity() const {
  // Gravity seen from the device: roll turns it about the screen's normal, pitch about its x.
  const float r = roll_ * kDeg2Rad, p = pitch_ * kDeg2Rad;
  const float cp = std::cos(p);
  return {-std::sin(r) * cp, -std::cos(r) * cp, -std::sin(p)};
}

}  // namespace brimble
