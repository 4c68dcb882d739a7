// DragBackFront: a countdown of calls; the call that reaches zero fires the list, and so does
// every call after it.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/EventList.h"

namespace brimble {

class DragBackFront : public Extends<DragBackFront, Component> {
 public:
  int targetTimes = 100;  // calls still needed
  EventList dragGetNum;   // fired from the call that reaches zero on

  void _TimesMinus();  // counts one
};

}  // namespace brimble
