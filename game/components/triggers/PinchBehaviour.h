// PinchBehaviour: lists for fingers spreading or closing over its object, from the pinch
// recogniser on the same object. Steps within the dead zone `offset` are ignored.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/EventList.h"
#include "engine/core/Handle.h"

namespace brimble {

class PinchGesture;

class PinchBehaviour : public Extends<PinchBehaviour, Component> {
 public:
  Ref<PinchGesture> pinch;  // the recogniser on the same object, taken on creation
  bool once = false;        // only the first qualifying step fires
  bool first = true;        // no qualifying step seen yet
  float offset = 10;        // dead zone, pixels of pinch step
  EventList onPinchOut;     // fingers spread
  EventList onPinchIn;      // fingers close

  void Awake() override;
  void OnPinch(float step);  // step: signed pixels, positive when the fingers spread
};

}  // namespace brimble
