// TestOutSide: measures the part of the screen in which level objects may be dragged or moved,
// from two marker images it places near the screen's corners, and publishes it as two world
// points. Drags and clamps read min and max; until the panel's Init has run both are (0, 0).
#pragma once
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "game/framework/UIPanel.h"

namespace brimble {

class TestOutSide : public Extends<TestOutSide, UIPanel> {
 public:
  Ref<Image> lefttopImg;         // child "LeftTop": the upper-left limit
  Ref<Image> rightbottomImg;     // child "RightBottom": the lower-right limit
  static inline Vec2 min{0, 0};  // world units: (left marker x, bottom marker y)
  static inline Vec2 max{0, 0};  // world units: (right marker x, top marker y)

  void Awake() override;  // the panel's creation step, then the two markers
  void Init() override;   // places the markers and recomputes min and max
};

}  // namespace brimble
