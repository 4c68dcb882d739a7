/*
 * Registers BoxCollider by name during static initialisation and exposes its `size` as a field.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/TypeRegistry.h"

namespace brimble {

namespace {
const TypeRegistration<BoxCollider> reg("BoxCollider",
                                        [](auto& t) { t.Field("size", &BoxCollider::size); });
}  // namespace

}  // namespace brimble
