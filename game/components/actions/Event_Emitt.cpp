/*
 * Launches one copy of the template per _Emt call until emtCount reaches totalEmtCount. The
 * velocity goes to the copy's 3D body, or to its 2D body when it has no 3D one.
 */
#include "game/components/actions/Event_Emitt.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Rigidbody2D.h"

namespace brimble {

namespace {
const TypeRegistration<Event_Emitt> reg("Event_Emitt", [](auto& t) {
  t.Field("emtObj", &Event_Emitt::emtObj)
      .Field("dir", &Event_Emitt::dir)
      .Field("vel", &Event_Emitt::vel)
      .Field("totalEmtCount", &Event_Emitt::totalEmtCount)
      .Field("emtCount", &Event_Emitt::emtCount)
      .Method("_Emt", &Event_Emitt::_Emt);
});
}  // namespace

void Event_Emitt::_Emt() {
  if (emtCount >= totalEmtCount) return;
  SceneObject* tmpl = emtObj.get();
  if (!missing_.Check(tmpl != nullptr, *this, "emtObj")) return;
  SceneObject* copy = Scene::Get().Instantiate(*tmpl, tmpl->Parent());
  // Activated explicitly, so the template itself can stay switched off in the level.
  copy->SetActive(true);
  // dir is not normalised, so its length scales the speed: (0, 2, 0) with vel 3 gives 6 units per
  // second.
  const Vec3 v = dir * vel;
  if (auto* body = copy->GetComponent<Rigidbody>()) {
    body->SetIsKinematic(false);
    body->SetVelocity(v);
  } else if (auto* body2 = copy->GetComponent<Rigidbody2D>()) {
    body2->SetBodyType(RigidbodyType2D::Dynamic);
    body2->SetVelocity(v.xy());
  } else {
    missing_.Check(false, *this, "physics body on emtObj (the copy flies nowhere)");
  }
  // A copy without a body counts too, since it was created; a missing template returns earlier and
  // uses up nothing.
  emtCount += 1;
}

}  // namespace brimble
