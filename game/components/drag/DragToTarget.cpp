// Drag onto a target.
#include "game/components/drag/DragToTarget.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiRect.h"

namespace brimble {

void DragToTarget::TakeHome() {
  if (const UiRect* r = rect.get()) _initAnchorPos = r->AnchoredPosition();
}

void DragToTarget::DropRule() {
  const SceneObject* t = target.get();
  if (!t) return;
  // The test is strict: with successDis at 0.1, a drop 0.09 away reaches the target and one
  // exactly 0.1 away goes home.
  if (DistanceXY(*Object(), *t) < successDis)
    SuccessMove();
  else
    backTOInitPos();
}

void DragToTarget::SuccessMove() {
  if (CanSuccess) {
    onMoveToTarget.Invoke();
    return;
  }
  // The tween home is started before the list fires, so listeners run with the return already
  // under way.
  backTOInitPos();
  moveButCantSuccess.Invoke();
}

void DragToTarget::_SetCanSuccess(bool can) {
  // Read only when a drop reaches the target, so a change made during a drag applies to that
  // drag's release.
  CanSuccess = can;
}

void DragToTarget::backTOInitPos() {
  // Anchored positions are relative to the parent, so the object must be under initParnet again;
  // DragCore sees to that before DropRule.
  if (UiRect* r = rect.get()) Tween::AnchorPos(r, _initAnchorPos, 0.2f);
}

namespace {
const TypeRegistration<DragToTarget> reg("DragToTarget", [](auto& t) {
  t.Field("successDis", &DragToTarget::successDis)
      .Field("onMoveToTarget", &DragToTarget::onMoveToTarget)
      .Field("CanSuccess", &DragToTarget::CanSuccess)
      .Field("moveButCantSuccess", &DragToTarget::moveButCantSuccess)
      .Field("target", &DragToTarget::target)
      .Field("_initAnchorPos", &DragToTarget::_initAnchorPos)
      .Method("SuccessMove", &DragToTarget::SuccessMove)
      .Method("_SetCanSuccess", &DragToTarget::_SetCanSuccess)
      .Method("backTOInitPos", &DragToTarget::backTOInitPos);
});
}  // namespace

}  // namespace brimble
