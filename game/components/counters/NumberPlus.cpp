/*
 * Counts up and compares on each call; nothing here resets the count, and with both numbers at
 * their default of 0 the first call already fires.
 */
#include "game/components/counters/NumberPlus.h"

#include "engine/core/TypeRegistry.h"

namespace brimble {

namespace {
const TypeRegistration<NumberPlus> reg("NumberPlus", [](auto& t) {
  t.Field("numGet", &NumberPlus::numGet)
      .Field("targetNum", &NumberPlus::targetNum)
      .Field("num", &NumberPlus::num)
      .Method("_NumberPlus", &NumberPlus::_NumberPlus);
});
}  // namespace

void NumberPlus::_NumberPlus() {
  num += 1;
  if (num >= targetNum) numGet.Invoke();
}

}  // namespace brimble
