// TrueUI: the tick pop-up of the mark pool (PoolPanel). It pops up where it is asked to, then
// shrinks away and deactivates itself, which makes it free for the pool again.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace brimble {

class UiRect;
class Image;

class TrueUI : public Extends<TrueUI, Component> {
 public:
  Ref<UiRect> rect;  // the picture's rectangle
  Ref<Image> image;  // the picture

  // `pos`: anchored position (x, y, UI units) when `anchor`, else world position (world units).
  void Show(Vec3 pos, bool anchor);
};

}  // namespace brimble
