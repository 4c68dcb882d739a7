/*
 * Registers _ActiveFalse by name, so that an event list can switch off the object that carries
 * this component.
 */
#include "game/components/actions/Event_ActiveFalse.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

namespace brimble {

namespace {
const TypeRegistration<Event_ActiveFalse> reg("Event_ActiveFalse", [](auto& t) {
  t.Method("_ActiveFalse", &Event_ActiveFalse::_ActiveFalse);
});
}  // namespace

void Event_ActiveFalse::_ActiveFalse() {
  Object()->SetActive(false);
}

}  // namespace brimble
