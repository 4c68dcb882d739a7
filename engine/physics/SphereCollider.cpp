/*
 * Registers the ball's radius by name; its shape and extents are defined inline.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/core/TypeRegistry.h"

namespace brimble {

namespace {
const TypeRegistration<SphereCollider> reg("SphereCollider", [](auto& t) {
  t.Field("radius", &SphereCollider::radius);
});
}  // namespace

}  // namespace brimble
