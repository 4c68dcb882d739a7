#include "game/components/actions/Event_DisableOther.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

namespace brimble {

namespace {
const TypeRegistration<Event_DisableOther> reg("Event_DisableOther", [](auto& t) {
  t.Field("_tag", &Event_DisableOther::_tag)
      .Field("canDisable", &Event_DisableOther::canDisable)
      .Method("_EnableDisable", &Event_DisableOther::_EnableDisable);
});
}  // namespace

// The physics step hands entries out after it has stepped, so switching the other object off
// here is safe.
void Event_DisableOther::OnTriggerEnter(SceneObject& other) {
  if (!canDisable || !TagAccepts(_tag, other)) return;
  other.SetActive(false);
}

void Event_DisableOther::_EnableDisable() {
  canDisable = true;
}

}  // namespace brimble
