// 3D trigger entries.
#include "game/components/triggers/OnTriggerBehaviour.h"

#include "engine/core/TypeRegistry.h"

namespace brimble {

// Checks the tag of each object entering the volume and invokes the list in the same call, with
// nothing remembered between entries.
void OnTriggerBehaviour::OnTriggerEnter(SceneObject& other) {
  if (TagAccepts(_tag, other)) clickEvent.Invoke();
}

// Goes straight to the list without a tag test, so a caller needs no entering object.
void OnTriggerBehaviour::InvokeClickEvent() {
  clickEvent.Invoke();
}

namespace {
const TypeRegistration<OnTriggerBehaviour> reg("OnTriggerBehaviour", [](auto& t) {
  t.Field("_tag", &OnTriggerBehaviour::_tag)
      .Field("clickEvent", &OnTriggerBehaviour::clickEvent)
      .Method("InvokeClickEvent", &OnTriggerBehaviour::InvokeClickEvent);
});
}  // namespace

}  // namespace brimble
