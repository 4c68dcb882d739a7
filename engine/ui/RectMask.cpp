// RectMask registration; the clipping itself happens where the draw order is collected.
#include "engine/ui/RectMask.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UiRect.h"

namespace brimble {

namespace {
const TypeRegistration<RectMask> reg("RectMask", [](auto&) {});
}  // namespace

void RectMask::Awake() {
  if (!Object()->GetComponent<UiRect>()) Object()->AddComponent<UiRect>();
}

}  // namespace brimble
