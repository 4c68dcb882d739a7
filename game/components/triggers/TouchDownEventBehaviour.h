// TouchDownEventBehaviour: press, held and release lists for its own object, silent while no
// level is in play (the pressed state is still tracked then).
#pragma once
#include "engine/core/EventList.h"
#include "engine/ui/PointerEvents.h"
#include "game/level/ObjectBaseBehaviour.h"

namespace brimble {

class TouchDownEventBehaviour : public Extends<TouchDownEventBehaviour, ObjectBaseBehaviour>,
                                public IPointerDownHandler,
                                public IPointerUpHandler {
 public:
  EventList clickEvent;       // the pointer went down on the object
  EventList downUpdateEvent;  // every frame while it is held down
  EventList onUpEvent;        // that pointer was released
  bool down = false;          // pressed state

  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void Update() override;
};

}  // namespace brimble
