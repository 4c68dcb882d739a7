/*
 * Turns a call with a number of whole seconds into a later invocation of delayEvent, by way of
 * DelayExtend.
 */
#include "game/components/actions/Event_DelayEvent.h"

#include "engine/core/TypeRegistry.h"
#include "game/framework/DelayExtend.h"

namespace brimble {

namespace {
const TypeRegistration<Event_DelayEvent> reg("Event_DelayEvent", [](auto& t) {
  t.Field("delayEvent", &Event_DelayEvent::delayEvent)
      .Method("_DelayInvoke", &Event_DelayEvent::_DelayInvoke);
});
}  // namespace

void Event_DelayEvent::_DelayInvoke(int delaytime) {
  // If the component is destroyed during the wait, the Ref gives null and the callback does
  // nothing.
  Ref<Event_DelayEvent> self(this);
  DelayExtend::Delay(this, static_cast<float>(delaytime), [self] {
    if (Event_DelayEvent* s = self.get()) s->delayEvent.Invoke();
  });
}

}  // namespace brimble
