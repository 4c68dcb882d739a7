// The screen-bounds clamp.
#include "game/components/drag/PosClampBehaviour.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "game/framework/TestOutSide.h"

namespace brimble {

void PosClampBehaviour::Update() {
  const Vec2 lo = TestOutSide::min, hi = TestOutSide::max;
  Vec3 p = Object()->WorldPosition();
  const Vec3 clamped{std::clamp(p.x, lo.x, std::max(lo.x, hi.x)),
                     std::clamp(p.y, lo.y, std::max(lo.y, hi.y)), p.z};
  // Only a real change writes, so an object at rest is not marked as moved every frame.
  if (!(clamped == p)) Object()->SetWorldPosition(clamped);
}

namespace {
const TypeRegistration<PosClampBehaviour> reg("PosClampBehaviour", [](auto&) {});
}  // namespace

}  // namespace brimble
