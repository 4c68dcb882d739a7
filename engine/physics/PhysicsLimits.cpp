// The sizes and masses a level may give its bodies: what Box2D and Bullet can take. Past them a
// body's inertia overflows a float (Box2D aborts on it) or its contacts cost without bound, so a
// level file asking for them fails to load, naming the file and line, as any content error does.
#include <cmath>
#include <string>

#include "engine/core/FloatText.h"
#include "engine/files/SceneFile.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/SphereCollider.h"

namespace brimble {

namespace {

// In the object's own units (a level's UI units: 100 to a world unit). The largest level wall
// is 3,000 long; a thousand world units is a hundred screens.
constexpr float kMaxLength = 100000.f;
constexpr float kMaxMass = 1e6f;  // kilograms; the game's bodies weigh about one

std::string Beyond(const char* field, float v, float lo, float hi) {
  if (std::isfinite(v) && v >= lo && v <= hi) return {};
  return std::string(field) + " " + FloatToText(v) + " is beyond what the physics can take (" +
         FloatToText(lo) + " to " + FloatToText(hi) + ")";
}

template <class V>
std::string Each(const char* field, const V& v, float lo, float hi) {
  std::string why;
  for (float x : {v.x, v.y}) {
    if (why.empty()) why = Beyond(field, x, lo, hi);
  }
  if constexpr (requires { v.z; }) {
    if (why.empty()) why = Beyond(field, v.z, lo, hi);
  }
  return why;
}

const bool registered = [] {
  SceneFile::AddCheck(
      "Collider2D",
      [](const Component& c) {
        return Each("offset", static_cast<const Collider2D&>(c).offset, -kMaxLength, kMaxLength);
      },
      true);
  SceneFile::AddCheck(
      "Collider",
      [](const Component& c) {
        return Each("center", static_cast<const Collider&>(c).center, -kMaxLength, kMaxLength);
      },
      true);
  SceneFile::AddCheck("CircleCollider2D", [](const Component& c) {
    return Beyond("radius", static_cast<const CircleCollider2D&>(c).radius, 0, kMaxLength);
  });
  SceneFile::AddCheck("SphereCollider", [](const Component& c) {
    return Beyond("radius", static_cast<const SphereCollider&>(c).radius, 0, kMaxLength);
  });
  SceneFile::AddCheck("BoxCollider2D", [](const Component& c) {
    return Each("size", static_cast<const BoxCollider2D&>(c).size, -kMaxLength, kMaxLength);
  });
  SceneFile::AddCheck("BoxCollider", [](const Component& c) {
    return Each("size", static_cast<const BoxCollider&>(c).size, -kMaxLength, kMaxLength);
  });
  SceneFile::AddCheck(
      "Rigidbody2D",
      [](const Component& c) {
        return Beyond("mass", static_cast<const Rigidbody2D&>(c).mass, 0, kMaxMass);
      },
      true);
  SceneFile::AddCheck(
      "Rigidbody",
      [](const Component& c) {
        return Beyond("mass", static_cast<const Rigidbody&>(c).mass, 0, kMaxMass);
      },
      true);
  return true;
}();

}  // namespace

}  // namespace brimble
