// Event_ColorBlink: ramps its image from colour A to colour B once per cycle for a while, then
// leaves it opaque white (not the colour it had before).
#pragma once
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "game/components/actions/MissingPart.h"
#include "game/level/ObjectBaseBehaviour.h"

namespace brimble {

class Image;

class Event_ColorBlink : public Extends<Event_ColorBlink, ObjectBaseBehaviour> {
 public:
  Color color_A{0, 0, 0, 0};  // start of each ramp
  Color color_B{0, 0, 0, 0};  // end of each ramp
  float blinkSpd = 1;         // seconds of one cycle
  float blinkDur = 2;         // seconds of the whole blink
  float blinkTimer = 0;       // seconds into the current cycle
  float totalTimer = 0;       // seconds since the first blink began; never reset
  Ref<Image> img;             // its object's image, taken on the first frame
  bool blinkStart = false;    // blinking

  void Start() override;
  void Update() override;
  void _BlinkColor();  // starts blinking

 private:
  MissingPart missing_;
};

}  // namespace brimble
