// OnSwipeBehaviour: swipe lists for a press on its object. With updateEvent set (the default)
// the movement of each frame is tested, so the lists fire on every frame the pointer moves
// faster than mintdis; with it clear the movement from the press point, in one frame per press.
#pragma once
#include "engine/core/EventList.h"
#include "engine/core/Math.h"
#include "game/components/triggers/TouchEventBehaviour.h"

namespace brimble {

class OnSwipeBehaviour : public Extends<OnSwipeBehaviour, TouchEventBehaviour> {
 public:
  Vec3 downPos;             // reference pointer position, screen pixels
  bool updateEvent = true;  // the reference follows the pointer every frame
  float mintdis = 20;       // pixels of movement needed
  EventList onSwipe;        // any direction
  EventList onSwipeRight;
  EventList onSwipeLeft;
  EventList onSwipeUp;
  EventList onSwipeDown;
  bool checkAll = true;  // each enables its list
  bool checkRight = true;
  bool checkLeft = true;
  bool checkUp = true;
  bool checkDown = true;

  void OnPointerDown(const PointerEventData& e) override;
  void Update() override;

 private:
  void Fire(const EventList& list);
};

}  // namespace brimble
