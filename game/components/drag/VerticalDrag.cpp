// One-axis drag along y.
#include "game/components/drag/VerticalDrag.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/ui/UiCamera.h"
#include "game/framework/TestOutSide.h"

namespace brimble {

void VerticalDrag::_updateDrag() {
  const Vec2 px = Input::MousePosition();
  const UiCamera* cam = uicamera.get();
  float y = cam ? cam->ScreenToWorld({px.x, px.y, 0}).y : UiSpace::ScreenToWorld(px).y;
  if (clamp) {
    // With bounds of -3 to 3 and lmtWidth 0.5, y may run from -2.5 to 2.5.
    const float lo = TestOutSide::min.y + lmtWidth;
    const float hi = TestOutSide::max.y - lmtWidth;
    // With lmtWidth 4 the same bounds give lo 1 and hi -1; raising hi to lo keeps std::clamp valid
    // and pins y at 1.
    y = std::clamp(y, lo, std::max(lo, hi));
  }
  const Vec3 p = Object()->WorldPosition();
  Object()->SetWorldPosition({p.x, y, p.z});
}

namespace {
const TypeRegistration<VerticalDrag> reg("VerticalDrag", [](auto& t) {
  t.Field("clamp", &VerticalDrag::clamp)
      .Field("lmtWidth", &VerticalDrag::lmtWidth)
      .Method("_updateDrag", &VerticalDrag::_updateDrag);
});
}  // namespace

}  // namespace brimble
