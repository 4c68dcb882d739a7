#include "engine/physics/SphereCollider.h"

#include "engine/core/TypeRegistry.h"

namespace brimble {

namespace {
const TypeRegistration<SphereCollider> reg("SphereCollider", [](auto& t) {
  t.template Base<Collider>().Field("radius", &SphereCollider::radius);
});
}  // namespace

}  // namespace brimble
