// DragToTarget: drag a picture onto its target. A drop closer than successDis (world units) to
// the target reaches it: the object stays and onMoveToTarget fires, or, while CanSuccess is
// clear, it goes home and moveButCantSuccess fires. Any other drop sends it home.
#pragma once
#include "engine/core/EventList.h"
#include "game/components/drag/DragCore.h"

namespace brimble {

class DragToTarget : public Extends<DragToTarget, DragCore> {
 public:
  float successDis = 0.1f;       // world units
  EventList onMoveToTarget;      // dropped on the target while CanSuccess is set
  bool CanSuccess = true;        // whether reaching the target counts
  EventList moveButCantSuccess;  // dropped on the target while CanSuccess is clear
  Ref<SceneObject> target;       // without one, drops are not evaluated
  Vec2 _initAnchorPos;           // home: anchored position on creation, UI units

  virtual void SuccessMove();  // the reached-target outcome
  void _SetCanSuccess(bool can);
  void backTOInitPos();  // tweens home in 0.2 s

 protected:
  void TakeHome() override;
  void DropRule() override;
};

}  // namespace brimble
