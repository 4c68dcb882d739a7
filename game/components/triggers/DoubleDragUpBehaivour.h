// DoubleDragUpBehaivour: one of a pair; while both objects are held and the pointer moves up
// faster than mintdis pixels a frame, the list fires every such frame during play.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/EventList.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerEvents.h"

namespace brimble {

class DoubleDragUpBehaivour : public Extends<DoubleDragUpBehaivour, Component>,
                              public IPointerDownHandler,
                              public IPointerUpHandler {
 public:
  float mintdis = 10;                         // pixels of movement per frame
  Ref<DoubleDragUpBehaivour> otherBehaviour;  // the partner; without one nothing fires
  bool down = false;                          // pressed
  bool moveup = false;                        // this half moved up fast enough this frame
  Vec3 downPos;                               // pointer position of the previous frame, pixels
  EventList onMoveUp;                         // every frame both halves move up

  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void Update() override;
};

}  // namespace brimble
