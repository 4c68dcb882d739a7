// PosClampBehaviour: keeps its object's world x and y inside the screen bounds every frame. The
// four insets, in UI units, keep the centre that far inside the screen's own edges as well, so a
// level can hold a thing clear of the HUD at the top and the banner at the bottom; 0 leaves that
// edge to the drag bounds alone.
#pragma once
#include "engine/core/Component.h"

namespace brimble {

class PosClampBehaviour : public Extends<PosClampBehaviour, Component> {
 public:
  float top = 0;
  float bottom = 0;
  float left = 0;
  float right = 0;

  void Update() override;
};

}  // namespace brimble
