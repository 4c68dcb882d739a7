// CoinTween: one coin (key) image of the reward fly-in. It flies along a quadratic Bezier curve
// from the reward's place to the counter, calls its arrival action, then grows and fades out.
#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace brimble {

class Image;

class CoinTween : public Extends<CoinTween, Component> {
 public:
  float timer = 1;                     // progress along the curve, 0..1; 1 is arrived (and idle)
  Vec3 startPos;                       // world units: start of the curve
  Vec3 endPos;                         // world units: the curve's control point
  Vec3 targetPos;                      // world units: end of the curve
  int index = 0;                       // sibling index, taken on creation; later images fly faster
  Ref<Image> image;                    // its own image
  std::function<void()> returnAction;  // called on arrival

  void Awake() override;   // index and image
  void Update() override;  // flies while timer < 1

  // Shows the image (opaque white, scale 1) at startPos and starts the flight over endPos to
  // targetPos; an earlier flight or fade of this image is dropped.
  void Move(Vec3 startPos_, Vec3 endPos_, Vec3 targetPos_, std::function<void()> returnAction_);
  // Seconds the flight of an image at sibling index `i` takes.
  static float FlightSeconds(int i) { return 1.f / (1.f + 0.1f * static_cast<float>(i)); }
};

}  // namespace brimble
