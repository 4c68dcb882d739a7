// The game's component base: its first-frame step and its registration.
#include "game/framework/LBehaviour.h"

#include "engine/core/TypeRegistry.h"

namespace brimble {

void LBehaviour::Start() {
  GetCompontents();
  Init();
}

namespace {
const TypeRegistration<LBehaviour> reg("LBehaviour", [](auto&) {});
}

}  // namespace brimble
