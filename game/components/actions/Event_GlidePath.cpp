/*
 * Each call builds a fresh list of the waypoints' positions and hands it to a path tween, which
 * does the moving from then on.
 */
#include "game/components/actions/Event_GlidePath.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tween.h"

namespace brimble {

namespace {
const TypeRegistration<Event_GlidePath> reg("Event_GlidePath", [](auto& t) {
  t.Field("posArray", &Event_GlidePath::posArray).Method("_DoPath", &Event_GlidePath::_DoPath);
});
constexpr float kPathSeconds = 2;
constexpr int kPathResolution = 10;
}  // namespace

void Event_GlidePath::_DoPath() {
  std::vector<Vec3> points;
  points.reserve(posArray.size());
  for (const auto& r : posArray)
    if (SceneObject* p = r.get()) points.push_back(p->WorldPosition());
  // Empty references were skipped above, so a list with none left starts no tween.
  if (points.empty()) return;
  Tween::Path(Object(), std::move(points), kPathSeconds, kPathResolution, true)
      .SetEase(Ease::Linear);
}

}  // namespace brimble
