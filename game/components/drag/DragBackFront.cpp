// The call countdown.
#include "game/components/drag/DragBackFront.h"

#include "engine/core/TypeRegistry.h"

namespace brimble {

void DragBackFront::_TimesMinus() {
  // The count drops before the test and before the list runs, so with targetTimes at 2 the second
  // call fires and listeners read 0.
  if (--targetTimes <= 0) dragGetNum.Invoke();
}

namespace {
const TypeRegistration<DragBackFront> reg("DragBackFront", [](auto& t) {
  t.Field("targetTimes", &DragBackFront::targetTimes)
      .Field("dragGetNum", &DragBackFront::dragGetNum)
      .Method("_TimesMinus", &DragBackFront::_TimesMinus);
});
}  // namespace

}  // namespace brimble
