// Event_ChangeEuler: turns its object to (0, 0, euler) degrees, at once or by a tween that takes
// each axis the shortest way.
#pragma once
#include "game/level/ObjectBaseBehaviour.h"

namespace brimble {

class Event_ChangeEuler : public Extends<Event_ChangeEuler, ObjectBaseBehaviour> {
 public:
  bool tween = true;      // animate instead of setting at once
  float duration = 0.3f;  // seconds of the tween

  void _ChangeEuler(float euler);  // degrees about z; x and y are reset to 0
};

}  // namespace brimble
