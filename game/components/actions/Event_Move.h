// Event_Move: moves its UI object toward a target anchored position while `move` is set, either
// at a constant pace from where it started (constSpd) or easing in, a fraction per frame.
#pragma once
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "game/components/actions/MissingPart.h"
#include "game/level/ObjectBaseBehaviour.h"

namespace brimble {

class UiRect;

class Event_Move : public Extends<Event_Move, ObjectBaseBehaviour> {
 public:
  Ref<UiRect> rect;          // its object's UI rectangle, taken on creation
  Vec2 targetAnchor;         // target anchored position, UI units
  float speed = 1;           // constSpd: trips per second; otherwise fraction of the gap per second
  bool move = false;         // moving
  bool constSpd = false;     // constant pace from rectAnchor instead of easing in
  Vec2 rectAnchor;           // anchored position on creation: the constant move's start
  float constMoveTimer = 0;  // progress of the constant move, 0..1 and beyond; never reset

  void Awake() override;
  void Update() override;
  void _Move();
  void _Stop();

 private:
  MissingPart missing_;
};

}  // namespace brimble
