/*
 * Scales the object uniformly, either at once or by a tween whose completion invokes
 * scaleFinishEvent.
 */
#include "game/components/actions/Event_ChangeScale.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tween.h"

namespace brimble {

namespace {
const TypeRegistration<Event_ChangeScale> reg("Event_ChangeScale", [](auto& t) {
  t.Field("scale", &Event_ChangeScale::scale)
      .Field("tween", &Event_ChangeScale::tween)
      .Field("tweenduration", &Event_ChangeScale::tweenduration)
      .Field("scaleFinishEvent", &Event_ChangeScale::scaleFinishEvent)
      .Method("_ChangeScale", &Event_ChangeScale::_ChangeScale);
});
}  // namespace

void Event_ChangeScale::_ChangeScale() {
  if (!tween) {
    Object()->SetLocalScale({scale, scale, scale});
    return;
  }
  // The tween may complete after this component is gone, so the callback holds a Ref and checks it
  // instead of capturing this; a destroyed component then simply gets no event.
  Ref<Event_ChangeScale> self(this);
  Tween::Scale(Object(), scale, tweenduration).OnComplete([self] {
    if (Event_ChangeScale* s = self.get()) s->scaleFinishEvent.Invoke();
  });
}

}  // namespace brimble
