// The screen-bounds clamp.
#include "game/components/drag/PosClampBehaviour.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "game/framework/TestOutSide.h"
#include "game/framework/ZepKit.h"

namespace brimble {

void PosClampBehaviour::Update() {
  Vec2 lo = TestOutSide::min, hi = TestOutSide::max;
  if (top > 0 || bottom > 0 || left > 0 || right > 0) {
    // The screen's edges in world units: the canvas is centred on the world's origin, and one
    // world unit is a hundred UI units.
    const Vec2 half = ZepKit::UISize() * 0.005f;
    if (top > 0) hi.y = std::min(hi.y, half.y - top / 100);
    if (bottom > 0) lo.y = std::max(lo.y, -half.y + bottom / 100);
    if (left > 0) lo.x = std::max(lo.x, -half.x + left / 100);
    if (right > 0) hi.x = std::min(hi.x, half.x - right / 100);
  }
  Vec3 p = Object()->WorldPosition();
  const Vec3 clamped{std::clamp(p.x, lo.x, std::max(lo.x, hi.x)),
                     std::clamp(p.y, lo.y, std::max(lo.y, hi.y)), p.z};
  // Only a real change writes, so an object at rest is not marked as moved every frame.
  if (!(clamped == p)) Object()->SetWorldPosition(clamped);
}

namespace {
const TypeRegistration<PosClampBehaviour> reg("PosClampBehaviour", [](auto& t) {
  t.Field("top", &PosClampBehaviour::top)
      .Field("bottom", &PosClampBehaviour::bottom)
      .Field("left", &PosClampBehaviour::left)
      .Field("right", &PosClampBehaviour::right);
});
}  // namespace

}  // namespace brimble
