// OnMouseDownAny: a list fired by every press of the primary pointer, anywhere on the screen.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/EventList.h"

namespace brimble {

class OnMouseDownAny : public Extends<OnMouseDownAny, Component> {
 public:
  EventList onMouseDown;  // the primary pointer button went down this frame

  void Update() override;
};

}  // namespace brimble
