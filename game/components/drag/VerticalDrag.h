// VerticalDrag: _updateDrag puts the object's world y under the pointer at once, within the
// screen bounds less an lmtWidth margin on both ends. Called from a per-frame list; it tests
// neither play nor the press.
#pragma once
#include "game/components/triggers/TouchEventBehaviour.h"

namespace brimble {

class VerticalDrag : public Extends<VerticalDrag, TouchEventBehaviour> {
 public:
  bool clamp = true;   // keep y within the screen bounds
  float lmtWidth = 0;  // world units of margin from the bounds

  void _updateDrag();
};

}  // namespace brimble
