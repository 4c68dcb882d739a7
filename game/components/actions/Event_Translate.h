// Event_Translate: slides its UI object at a constant velocity while `move` is set.
#pragma once
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "game/components/actions/MissingPart.h"
#include "game/level/ObjectBaseBehaviour.h"

namespace brimble {

class UiRect;

class Event_Translate : public Extends<Event_Translate, ObjectBaseBehaviour> {
 public:
  Ref<UiRect> rect;   // its object's UI rectangle, taken on creation
  Vec2 vel;           // UI units per second
  bool move = false;  // moving

  void Awake() override;
  void Update() override;
  void _Move();
  void _Stop();

 private:
  MissingPart missing_;
};

}  // namespace brimble
