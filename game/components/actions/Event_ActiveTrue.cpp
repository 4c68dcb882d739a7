/*
 * Registers _ActiveTrue by name, so that an event on another object can switch on the one carrying
 * this component.
 */
#include "game/components/actions/Event_ActiveTrue.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

namespace brimble {

namespace {
const TypeRegistration<Event_ActiveTrue> reg("Event_ActiveTrue", [](auto& t) {
  t.Method("_ActiveTrue", &Event_ActiveTrue::_ActiveTrue);
});
}  // namespace

void Event_ActiveTrue::_ActiveTrue() {
  Object()->SetActive(true);
}

}  // namespace brimble
