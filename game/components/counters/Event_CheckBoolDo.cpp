/*
 * Keeps one flag and, when asked, fires one of two event lists by its current value. Changing the
 * flag fires nothing by itself; a later _DoEvent has to be called to act on the new value.
 */
#include "game/components/counters/Event_CheckBoolDo.h"

#include "engine/core/TypeRegistry.h"

namespace brimble {

namespace {
using E = Event_CheckBoolDo;
const TypeRegistration<E> reg("Event_CheckBoolDo", [](auto& t) {
  t.Field("bool_value", &E::bool_value)
      .Field("doTrueEvent", &E::doTrueEvent)
      .Field("doFalseEvent", &E::doFalseEvent)
      .Method("_DoEvent", &E::_DoEvent)
      .Method("_ChangeBool", &E::_ChangeBool)
      .Method("_ChangeBoolNegation", &E::_ChangeBoolNegation);
});
}  // namespace

void Event_CheckBoolDo::_DoEvent() {
  if (bool_value)
    doTrueEvent.Invoke();
  else
    doFalseEvent.Invoke();
}

void Event_CheckBoolDo::_ChangeBool(bool value) {
  bool_value = value;
}

void Event_CheckBoolDo::_ChangeBoolNegation() {
  bool_value = !bool_value;
}

}  // namespace brimble
