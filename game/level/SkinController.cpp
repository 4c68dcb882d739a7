// Registration of the skin controller.
#include "game/level/SkinController.h"

#include "engine/core/TypeRegistry.h"

namespace brimble {

namespace {
const TypeRegistration<SkinController> reg("SkinController", [](auto&) {});
}

}  // namespace brimble
