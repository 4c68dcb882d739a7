// Drag onto an in-level component.
#include "game/components/drag/MoveToBehaviour.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "game/level/LevelBehaviour.h"
#include "game/level/ObjectBaseBehaviour.h"

namespace brimble {

void MoveToBehaviour::DropRule() {
  const ObjectBaseBehaviour* t = targetBehaviour.get();
  if (!t) return;
  // Distance is measured to the object that owns the target component, after the release has put
  // this object back under initParnet with its world placement kept. A miss, including a distance
  // exactly equal to successDis, fires nothing.
  if (DistanceXY(*Object(), *t->Object()) < successDis) SuccessMove();
}

void MoveToBehaviour::SuccessMove() {
  // Exactly one of the two lists fires, and neither branch moves the object, so any snapping or
  // return has to come from a listener.
  if (CanSuccess)
    onMoveToTarget.Invoke();
  else
    moveButCantSuccess.Invoke();
}

void MoveToBehaviour::_SetCanSuccess(bool can) {
  CanSuccess = can;
}

namespace {
const TypeRegistration<MoveToBehaviour> reg("MoveToBehaviour", [](auto& t) {
  t.Field("successDis", &MoveToBehaviour::successDis)
      .Field("onMoveToTarget", &MoveToBehaviour::onMoveToTarget)
      .Field("CanSuccess", &MoveToBehaviour::CanSuccess)
      .Field("moveButCantSuccess", &MoveToBehaviour::moveButCantSuccess)
      .Field("targetBehaviour", &MoveToBehaviour::targetBehaviour)
      .Method("SuccessMove", &MoveToBehaviour::SuccessMove)
      .Method("_SetCanSuccess", &MoveToBehaviour::_SetCanSuccess);
});
}  // namespace

}  // namespace brimble
