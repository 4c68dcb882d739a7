/*
 * Registers CircleCollider2D by name during static initialisation, with `radius` as its field.
 */
#include "engine/physics/CircleCollider2D.h"

#include "engine/core/TypeRegistry.h"

namespace brimble {

namespace {
const TypeRegistration<CircleCollider2D> reg("CircleCollider2D", [](auto& t) {
  t.Field("radius", &CircleCollider2D::radius);
});
}  // namespace

}  // namespace brimble
