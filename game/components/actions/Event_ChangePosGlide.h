// Event_ChangePosGlide: glides its object to another object's world position, or to a fixed
// anchored or world position, with the tween service's default easing.
#pragma once
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "game/components/actions/MissingPart.h"
#include "game/level/ObjectBaseBehaviour.h"

namespace brimble {

class Event_ChangePosGlide : public Extends<Event_ChangePosGlide, ObjectBaseBehaviour> {
 public:
  Vec3 pos;                 // target when no `target` is set
  Ref<SceneObject> target;  // object whose world position is the target (optional)
  float duration = 0.3f;    // seconds

  void _ToAnchorPos();  // to target's world position, else to the anchored position (pos.x, pos.y)
  void _ToTransform();  // to target's world position, else to the world position pos

 private:
  MissingPart missing_;
};

}  // namespace brimble
