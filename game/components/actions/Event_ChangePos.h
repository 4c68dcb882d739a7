// Event_ChangePos: puts its object at a position at once, as an anchored position (UI units)
// or as a world position.
#pragma once
#include "engine/core/Math.h"
#include "game/components/actions/MissingPart.h"
#include "game/level/ObjectBaseBehaviour.h"

namespace brimble {

class Event_ChangePos : public Extends<Event_ChangePos, ObjectBaseBehaviour> {
 public:
  Vec3 pos;  // target; x and y as the anchored position, all three as the world position

  void _ToAnchorPos();  // anchored position := (pos.x, pos.y)
  void _ToTransform();  // world position := pos

 private:
  MissingPart missing_;
};

}  // namespace brimble
