/*
 * Holds a flag that others read directly; changing it notifies no one, so a checker sees the new
 * value only when it next looks.
 */
#include "game/components/counters/MutilBoolBehaviour.h"

#include "engine/core/TypeRegistry.h"

namespace brimble {

namespace {
const TypeRegistration<MutilBoolBehaviour> reg("MutilBoolBehaviour", [](auto& t) {
  t.Field("bool_value", &MutilBoolBehaviour::bool_value)
      .Method("_ChangeBool", &MutilBoolBehaviour::_ChangeBool)
      .Method("_ChangeBoolNegation", &MutilBoolBehaviour::_ChangeBoolNegation);
});
}  // namespace

void MutilBoolBehaviour::_ChangeBool(bool value) {
  bool_value = value;
}

void MutilBoolBehaviour::_ChangeBoolNegation() {
  bool_value = !bool_value;
}

}  // namespace brimble
