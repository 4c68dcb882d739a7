// Registration of the finger controller.
#include "game/level/FingerController.h"

#include "engine/core/TypeRegistry.h"

namespace brimble {

namespace {
const TypeRegistration<FingerController> reg("FingerController", [](auto&) {});
}

}  // namespace brimble
