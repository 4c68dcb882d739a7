// DoubleSwipeBehaviour: one of a pair on two objects, each pressed by its own finger. Each half
// is satisfied while the pointer has moved more than mintdis from its press point in targetdir;
// the list fires every frame both halves hold during play. The partner's flag may be a frame
// old, depending on which of the two is updated first.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/EventList.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerEvents.h"

namespace brimble {

class DoubleSwipeBehaviour : public Extends<DoubleSwipeBehaviour, Component>,
                             public IPointerDownHandler,
                             public IPointerUpHandler {
 public:
  float mintdis = 10;                        // pixels along the target axis
  Ref<DoubleSwipeBehaviour> otherBehaviour;  // the partner; without one nothing fires
  bool down = false;                         // pressed
  bool movetrue = false;                     // this half is satisfied this frame
  Vec3 targetdir{0, 0, 0};                   // only the signs of x and y count
  Vec3 downPos;                              // pointer position at the press, pixels
  EventList onSwipeTrue;                     // every frame both halves are satisfied

  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void Update() override;
};

}  // namespace brimble
