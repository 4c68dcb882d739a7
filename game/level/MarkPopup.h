// The pop-up shared by the tick and the cross: placed, blown up with "OutBack" while the haptic
// plays, then faded and shrunk away; deactivated at the end, which frees it for PoolPanel.
#pragma once
#include "engine/core/Math.h"

namespace brimble {

class SceneObject;
class UiRect;
class Image;

struct MarkPopup {
  float scaleUp;    // local scale at the top of the pop
  float duration;   // seconds of the scale-up
  int hapticLevel;  // VibratorManager level, played right after the scale-up starts
};

// `pos` is an anchored position (x, y, UI units) when `anchor`, else a world position.
void PlayMarkPopup(SceneObject* object, UiRect* rect, Image* image, Vec3 pos, bool anchor,
                   const MarkPopup& kind);

}  // namespace brimble
