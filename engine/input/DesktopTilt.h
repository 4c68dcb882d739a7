// The desktop's stand-in for tilting the phone: while an arrow key is held the device turns that
// way, and it swings back upright when the keys are let go. Left and Right roll it (the top edge
// goes left or right, up to upside down); Up tips the top edge away from the player toward lying
// face up, Down toward face down. A roll pauses on the phone's side for a moment before it goes on
// to upside down: a player holding a key "to tilt" meant the side, and a phone that swung on past
// it read as springing back upright.
#pragma once
#include "engine/core/Math.h"

namespace brimble {

class DesktopTilt {
 public:
  static constexpr float kDegreesPerSecond = 120.f;  // how fast a held key turns the device
  static constexpr float kMaxRoll = 180.f;           // degrees: Left/Right reach upside down
  static constexpr float kMaxPitch = 90.f;           // degrees: Up/Down reach lying flat
  static constexpr float kSideSeconds = 1.f;  // real seconds a held roll rests on its side (90)

  // Advances by `seconds` of real time with the keys as they are now.
  void Update(float seconds, bool left, bool right, bool up, bool down);
  Vec3 Gravity() const;  // in g, device axes: upright is (0, -1, 0)
  bool Upright() const { return roll_ == 0 && pitch_ == 0; }
  float Roll() const { return roll_; }    // degrees, positive to the left
  float Pitch() const { return pitch_; }  // degrees, positive tips the top away (face up)
  void Reset() { roll_ = pitch_ = onSide_ = 0; }

 private:
  float roll_ = 0, pitch_ = 0;
  float onSide_ = 0;  // seconds the held roll has rested at 90 degrees in this hold
};

}  // namespace brimble
