/*
 * Moves the object to the sibling index held in a registered field, so an event can trigger the
 * move without passing a number.
 */
#include "game/components/actions/Event_ChangeSbIndex.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

namespace brimble {

namespace {
const TypeRegistration<Event_ChangeSbIndex> reg("Event_ChangeSbIndex", [](auto& t) {
  t.Field("index", &Event_ChangeSbIndex::index)
      .Method("_ChangeSbIndex", &Event_ChangeSbIndex::_ChangeSbIndex);
});
}  // namespace

void Event_ChangeSbIndex::_ChangeSbIndex() {
  Object()->SetSiblingIndex(index);
}

}  // namespace brimble
