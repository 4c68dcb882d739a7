// PadBehaviour: moves its object once, on creation, on tablet-shaped screens (height / width
// below 1.4), so a layout made for phones still fits.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace brimble {

class PadBehaviour : public Extends<PadBehaviour, Component> {
 public:
  Vec2 addVector{0, 0};  // UI units added to the anchored position

  void Awake() override;
};

}  // namespace brimble
