// PosClampBehaviour: keeps its object's world x and y inside the screen bounds every frame.
#pragma once
#include "engine/core/Component.h"

namespace brimble {

class PosClampBehaviour : public Extends<PosClampBehaviour, Component> {
 public:
  void Update() override;
};

}  // namespace brimble
