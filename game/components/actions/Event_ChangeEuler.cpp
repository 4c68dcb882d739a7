/*
 * Turns the object to an angle about z, with the registered tween flag choosing between an
 * animated and an instant turn.
 */
#include "game/components/actions/Event_ChangeEuler.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tween.h"

namespace brimble {

namespace {
const TypeRegistration<Event_ChangeEuler> reg("Event_ChangeEuler", [](auto& t) {
  t.Field("tween", &Event_ChangeEuler::tween)
      .Field("duration", &Event_ChangeEuler::duration)
      .Method("_ChangeEuler", &Event_ChangeEuler::_ChangeEuler);
});
}  // namespace

void Event_ChangeEuler::_ChangeEuler(float euler) {
  // The angle is absolute: calling twice with 90 leaves the object at 90, not 180.
  const Vec3 target{0, 0, euler};
  if (tween)
    Tween::LocalRotate(Object(), target, duration);
  else
    Object()->SetLocalEuler(target);
}

}  // namespace brimble
