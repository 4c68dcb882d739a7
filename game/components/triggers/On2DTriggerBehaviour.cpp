// 2D trigger entries.
#include "game/components/triggers/On2DTriggerBehaviour.h"

#include "engine/core/TypeRegistry.h"

namespace brimble {

// Puts each entering object through the shared tag filter and invokes the list in the same call,
// keeping no state between entries.
void On2DTriggerBehaviour::OnTriggerEnter2D(SceneObject& other) {
  if (TagAccepts(_tag, other)) onTrigegrEvent.Invoke();
}

// Bypasses the tag filter, since there is no entering object to test.
void On2DTriggerBehaviour::InvokeClickEvent() {
  onTrigegrEvent.Invoke();
}

namespace {
const TypeRegistration<On2DTriggerBehaviour> reg("On2DTriggerBehaviour", [](auto& t) {
  t.Field("_tag", &On2DTriggerBehaviour::_tag)
      .Field("onTrigegrEvent", &On2DTriggerBehaviour::onTrigegrEvent)
      .Method("InvokeClickEvent", &On2DTriggerBehaviour::InvokeClickEvent);
});
}  // namespace

}  // namespace brimble
