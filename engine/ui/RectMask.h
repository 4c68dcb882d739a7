// RectMask: clips everything drawn below its object to the object's rectangle (on screen, as an
// axis-aligned box), and keeps pointer hits outside it from reaching what it hides. ScrollRect
// viewports carry one.
#pragma once
#include "engine/core/Component.h"

namespace brimble {

class RectMask : public Extends<RectMask, Component> {
 public:
  void Awake() override;
};

}  // namespace brimble
