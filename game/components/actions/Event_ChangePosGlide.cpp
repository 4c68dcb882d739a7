/*
 * Starts a tween of the object towards a goal worked out at the moment of the call, so a target
 * that moves afterwards is not followed.
 */
#include "game/components/actions/Event_ChangePosGlide.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiRect.h"

namespace brimble {

namespace {
const TypeRegistration<Event_ChangePosGlide> reg("Event_ChangePosGlide", [](auto& t) {
  t.Field("pos", &Event_ChangePosGlide::pos)
      .Field("target", &Event_ChangePosGlide::target)
      .Field("duration", &Event_ChangePosGlide::duration)
      .Method("_ToAnchorPos", &Event_ChangePosGlide::_ToAnchorPos)
      .Method("_ToTransform", &Event_ChangePosGlide::_ToTransform);
});
}  // namespace

void Event_ChangePosGlide::_ToAnchorPos() {
  // A set target takes precedence: the glide then runs in world space, needs no UiRect and ignores
  // pos.
  if (SceneObject* t = target.get()) {
    Tween::Move(Object(), t->WorldPosition(), duration);
    return;
  }
  auto* rect = Object()->GetComponent<UiRect>();
  if (!missing_.Check(rect != nullptr, *this, "UI rectangle")) return;
  Tween::AnchorPos(rect, pos.xy(), duration);
}

void Event_ChangePosGlide::_ToTransform() {
  SceneObject* t = target.get();
  // With target unset or destroyed the handle gives null, and pos is used as a world position
  // instead.
  Tween::Move(Object(), t ? t->WorldPosition() : pos, duration);
}

}  // namespace brimble
