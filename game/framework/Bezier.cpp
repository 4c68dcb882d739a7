// The curve-run test aid.
#include "game/framework/Bezier.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "game/framework/ZepKit.h"

namespace brimble {

void Bezier::Awake() {
  // A marker that is missing or empty leaves its point as it was.
  Vec3* p[3] = {&p0, &p1, &p2};
  for (size_t i = 0; i < 3 && i < trans.size(); ++i)
    if (SceneObject* o = trans[i].get()) *p[i] = o->WorldPosition();
}

void Bezier::Update() {
  if (timer <= 1) {
    Object()->SetWorldPosition(ZepKit::GetBezierPos(timer, p0, p1, p2));
    if (timer < 1) {
      // Clamped to 1 so that a run ends exactly on the last point, which the next frame sets
      // before going idle: steps of 0.4 give 0, 0.4, 0.8, 1, then 10. A ztime of 0 or less goes
      // from start to end in one step.
      timer = std::min(1.f, timer + (ztime > 0 ? Time::deltaTime / ztime : 1.f));
    } else {
      timer = 10;
    }
  }
  if (Input::GetMouseButtonDown(2)) timer = 0;
}

namespace {
const TypeRegistration<Bezier> reg("Bezier", [](auto& t) {
  t.Field("trans", &Bezier::trans).Field("ztime", &Bezier::ztime).Field("timer", &Bezier::timer);
});
}  // namespace

}  // namespace brimble
