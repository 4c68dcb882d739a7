// DragToMerge: combine pieces by dragging. This piece dropped on tarA or tarB hides both and
// shows mergeRes where it was dropped; dropped on mergeRes it shows boss. A piece marked
// iAmMergeRes dropped on any active piece hides everything and shows boss. Inactive pieces are
// skipped; a merge does not end the rule, so later pieces are still tested with the same drop.
#pragma once
#include "engine/core/Handle.h"
#include "game/components/drag/DragCore.h"

namespace brimble {

class DragToMerge : public Extends<DragToMerge, DragCore> {
 public:
  Ref<SceneObject> tarA;      // a piece this one combines with
  Ref<SceneObject> tarB;      // the other piece
  Ref<SceneObject> mergeRes;  // the result of combining with tarA or tarB
  Ref<SceneObject> boss;      // the final result
  bool isBack = false;        // a missed drop tweens home
  bool iAmMergeRes = false;   // this piece is itself a combination result
  float successDis = 0.1f;    // world units
  Vec2 _initAnchorPos;        // home, UI units

  void backToInitPos();  // tweens home in 0.2 s

 protected:
  void TakeHome() override;
  void DropRule() override;
  bool DropBeforeReenable() const override { return false; }

 private:
  bool Near(const SceneObject& piece) const;
  void AllMerge();
  void ShowAt(SceneObject* shown);  // activates it at this object's world position
};

}  // namespace brimble
