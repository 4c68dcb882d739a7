// ScaleBehaviour: pinching over its object scales it between minscale and maxscale during play;
// while the scale is below targetscale every pinch step fires the list.
#pragma once
#include "engine/core/EventList.h"
#include "engine/core/Handle.h"
#include "game/level/ObjectBaseBehaviour.h"

namespace brimble {

class PinchGesture;

class ScaleBehaviour : public Extends<ScaleBehaviour, ObjectBaseBehaviour> {
 public:
  Ref<PinchGesture> pinch;       // the recogniser on the same object, taken on creation
  float targetscale = 0.2f;      // scale below which the target is reached
  float maxscale = 1;            // upper clamp
  float minscale = 0.1f;         // lower clamp
  float offset = 0.5f;           // gain: scale change = pinch pixels x frame seconds x offset
  EventList scaleToTargetEvent;  // every pinch step that leaves the scale below targetscale

  void Awake() override;
  void OnPinch(float step);  // step: signed pixels, positive when the fingers spread
  void AchieveTarget();      // invokes scaleToTargetEvent at once
};

}  // namespace brimble
