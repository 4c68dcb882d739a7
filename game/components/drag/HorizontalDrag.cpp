// One-axis drag along x.
#include "game/components/drag/HorizontalDrag.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/ui/UiCamera.h"
#include "game/framework/TestOutSide.h"

namespace brimble {

void HorizontalDrag::_updateDrag() {
  const Vec2 px = Input::MousePosition();
  const UiCamera* cam = uicamera.get();
  float x = cam ? cam->ScreenToWorld({px.x, px.y, 0}).x : UiSpace::ScreenToWorld(px).x;
  if (clamp) {
    // With bounds of -5 to 5 and lmtWidth 1, x may run from -3.9 to 4.1.
    const float lo = TestOutSide::min.x + lmtWidth * 1.1f;
    const float hi = TestOutSide::max.x - lmtWidth * 0.9f;
    // A margin too wide for the screen puts hi below lo, which std::clamp does not allow; raising
    // hi to lo pins x at lo instead.
    x = std::clamp(x, lo, std::max(lo, hi));
  }
  const Vec3 p = Object()->WorldPosition();
  // Only x follows the pointer; y and z are written back as read.
  Object()->SetWorldPosition({x, p.y, p.z});
}

namespace {
const TypeRegistration<HorizontalDrag> reg("HorizontalDrag", [](auto& t) {
  t.Field("clamp", &HorizontalDrag::clamp)
      .Field("lmtWidth", &HorizontalDrag::lmtWidth)
      .Method("_updateDrag", &HorizontalDrag::_updateDrag);
});
}  // namespace

}  // namespace brimble
