// DoubleTouchBehaviour: one of a pair on two objects; pressing this one while the partner is
// held fires its list. Only the one pressed second fires, on every such press.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/EventList.h"
#include "engine/core/Handle.h"
#include "engine/ui/PointerEvents.h"

namespace brimble {

class DoubleTouchBehaviour : public Extends<DoubleTouchBehaviour, Component>,
                             public IPointerDownHandler,
                             public IPointerUpHandler {
 public:
  Ref<DoubleTouchBehaviour> touchBehaviour;  // the partner; without one nothing fires
  EventList onDoubleTouch;                   // pressed while the partner is held
  bool touchDown = false;                    // this object is pressed

  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
};

}  // namespace brimble
