// DragCore: the press-to-release cycle shared by DragToTarget, MoveToBehaviour and DragToMerge.
// A press hangs the object on its carrier (a "MoveBase" copy made on creation) so that it keeps
// the offset between the finger and its pivot; during play the carrier follows the finger with
// a smoothed step, clamped to the screen bounds; the release puts the object back under its own
// parent, drawn last, and runs the component's drop rule.
#pragma once
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "game/components/triggers/TouchEventBehaviour.h"

namespace brimble {

class DragCore : public Extends<DragCore, TouchEventBehaviour> {
 public:
  bool moveWithParent = true;   // drag through the carrier, keeping the grab offset
  bool clamp = true;            // keep the drag point inside TestOutSide's bounds
  bool btnDisable = false;      // the object's button stops clicking during a long drag
  float disabletimer = 0;       // seconds of drag since the button was last disabled
  Ref<SceneObject> initParnet;  // the object's parent on creation
  Ref<SceneObject> moveParent;  // the carrier

  void Awake() override;
  void Update() override;
  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  // Ends a drag in progress without evaluating a drop.
  void StopMove();

  // The pointer as a world point (x, y) through the UI camera, at depth 0.
  Vec2 PointerWorld() const;

 protected:
  virtual void TakeHome() {}  // DragToTarget and DragToMerge store their home here
  virtual void DropRule() = 0;
  // Whether the drop rule runs before the button's re-enable is scheduled.
  virtual bool DropBeforeReenable() const { return true; }
  void PutBack();  // under initParnet again, world placement kept, as its last child
  void ScheduleReenable();
};

// World distance in x and y between two objects' positions.
float DistanceXY(const SceneObject& a, const SceneObject& b);

}  // namespace brimble
