/*
 * Registers BoxCollider2D by name during static initialisation and exposes its `size` as a field.
 */
#include "engine/physics/BoxCollider2D.h"

#include "engine/core/TypeRegistry.h"

namespace brimble {

namespace {
const TypeRegistration<BoxCollider2D> reg("BoxCollider2D",
                                          [](auto& t) { t.Field("size", &BoxCollider2D::size); });
}  // namespace

}  // namespace brimble
