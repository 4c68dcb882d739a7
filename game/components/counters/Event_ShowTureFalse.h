// Event_ShowTureFalse: answers a guess with the tick or the cross of the mark pool, under the
// finger, on an object, or at a fixed place.
#pragma once
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "game/level/ObjectBaseBehaviour.h"

namespace brimble {

class Event_ShowTureFalse : public Extends<Event_ShowTureFalse, ObjectBaseBehaviour> {
 public:
  bool showtouchpos = false;     // show the mark where the pointer is
  Ref<SceneObject> trans_true;   // where to show the tick (its world position)
  Vec3 pos_true;                 // the tick's place when trans_true is empty
  bool anchor_true = true;       // pos_true is an anchored position (else a world position)
  Ref<SceneObject> trans_false;  // the same for the cross
  Vec3 pos_false;
  bool anchor_false = true;

  void _ShowTrue();
  void _ShowFalse();
};

}  // namespace brimble
