/*
 * Invokes delayEventFloat after a delay that may be a fraction of a second, such as 0.5, which the
 * int parameter of Event_DelayEvent cannot carry.
 */
#include "game/components/actions/Event_DelayEventFloat.h"

#include "engine/core/TypeRegistry.h"
#include "game/framework/DelayExtend.h"

namespace brimble {

namespace {
const TypeRegistration<Event_DelayEventFloat> reg("Event_DelayEventFloat", [](auto& t) {
  t.Field("delayEventFloat", &Event_DelayEventFloat::delayEventFloat)
      .Method("_DelayInvoke", &Event_DelayEventFloat::_DelayInvoke);
});
}  // namespace

void Event_DelayEventFloat::_DelayInvoke(float delaytime) {
  // Captured in place of this, so a component destroyed meanwhile is skipped.
  Ref<Event_DelayEventFloat> self(this);
  DelayExtend::Delay(this, static_cast<float>(delaytime), [self] {
    if (Event_DelayEventFloat* s = self.get()) s->delayEventFloat.Invoke();
  });
}

}  // namespace brimble
