// MoveToBehaviour: drag onto any in-level component's object. It has no home: a drop near the
// target fires onMoveToTarget (or moveButCantSuccess while CanSuccess is clear), and the object
// stays wherever it was dropped.
#pragma once
#include "engine/core/EventList.h"
#include "game/components/drag/DragCore.h"

namespace brimble {

class ObjectBaseBehaviour;

class MoveToBehaviour : public Extends<MoveToBehaviour, DragCore> {
 public:
  float successDis = 0.1f;                   // world units
  EventList onMoveToTarget;                  // dropped near the target while CanSuccess is set
  bool CanSuccess = true;                    // whether reaching the target counts
  EventList moveButCantSuccess;              // dropped near the target while CanSuccess is clear
  Ref<ObjectBaseBehaviour> targetBehaviour;  // its object is the target; none: no drop rule

  virtual void SuccessMove();
  void _SetCanSuccess(bool can);

 protected:
  void DropRule() override;
};

}  // namespace brimble
