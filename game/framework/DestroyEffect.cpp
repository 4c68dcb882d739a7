/*
 * Plays a burst by launching the collected pieces together and counting their reports. Awake has
 * to fill the list before Show, since its size is the count that ends the run; the last report
 * clears the busy flag and hides the object.
 */
#include "game/framework/DestroyEffect.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

namespace brimble {

namespace {
const TypeRegistration<DestroyEffect> reg("DestroyEffect", [](auto& t) {
  t.Field("spheres", &DestroyEffect::spheres).Field("completecount", &DestroyEffect::completecount);
});
}  // namespace

void DestroyEffect::Awake() {
  spheres.clear();
  for (DestroyBase* piece : Object()->GetComponentsInChildren<DestroyBase>())
    spheres.push_back(piece);
}

void DestroyEffect::Show(Vec3 pos) {
  SceneObject* o = Object();
  o->SetActive(true);
  o->SetWorldPosition(pos);
  // Zeroed before the launches so that the reports of this run count from the start.
  completecount = 0;
  active = true;
  for (const auto& piece : spheres)
    if (DestroyBase* p = piece.get()) p->ActiveThis(this);
}

void DestroyEffect::ChildComplete() {
  ++completecount;
  if (completecount == static_cast<int>(spheres.size())) {
    active = false;
    Object()->SetActive(false);
  }
}

}  // namespace brimble
