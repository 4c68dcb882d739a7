// HorizontalDrag: _updateDrag puts the object's world x under the pointer at once, within the
// screen bounds less an lmtWidth margin (x 1.1 on the left, x 0.9 on the right). It is called
// from a per-frame list and tests neither play nor the press.
#pragma once
#include "game/components/triggers/TouchEventBehaviour.h"

namespace brimble {

class HorizontalDrag : public Extends<HorizontalDrag, TouchEventBehaviour> {
 public:
  bool clamp = true;   // keep x within the screen bounds
  float lmtWidth = 0;  // world units of margin from the bounds

  void _updateDrag();
};

}  // namespace brimble
