// Event_RandomChild: on its first frame, switches on one of its object's children, chosen at
// random with equal chances, and switches the others off, so one template can hold several
// variants of a scene and show a different one each time a copy of it is made. The children are
// best left inactive in the file: an inactive child runs nothing until it is picked.
#pragma once
#include <cstdint>

#include "engine/core/Component.h"

namespace brimble {

class Event_RandomChild : public Extends<Event_RandomChild, Component> {
 public:
  int pick = -1;  // the child to show, from 0 in file order; -1 draws one (for trying a variant)
  int picked = -1;  // the child shown, once its first frame has run

  void Start() override;

  static void SeedRandom(uint32_t seed);  // the draw's dice, for repeatable runs
};

}  // namespace brimble
