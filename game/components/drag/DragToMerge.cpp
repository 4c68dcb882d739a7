// Drag to combine.
#include "game/components/drag/DragToMerge.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiRect.h"

namespace brimble {

namespace {
void Hide(const Ref<SceneObject>& o) {
  if (SceneObject* p = o.get()) p->SetActive(false);
}
bool Active(const Ref<SceneObject>& o) {
  return o && o->ActiveInTree();
}
}  // namespace

// Called from DragCore::Awake. Without a rectangle nothing is stored, and backToInitPos does
// nothing either.
void DragToMerge::TakeHome() {
  if (const UiRect* r = rect.get()) _initAnchorPos = r->AnchoredPosition();
}

void DragToMerge::backToInitPos() {
  if (UiRect* r = rect.get()) Tween::AnchorPos(r, _initAnchorPos, 0.2f);
}

bool DragToMerge::Near(const SceneObject& piece) const {
  return DistanceXY(*Object(), piece) < successDis;
}

// DropRule deactivates its own object before calling this, and the drop position is still read
// from that inactive object. An unset result or boss is skipped, so the merge then only hides
// pieces.
void DragToMerge::ShowAt(SceneObject* shown) {
  if (!shown) return;
  shown->SetActive(true);
  shown->SetWorldPosition(Object()->WorldPosition());
}

// Hide passes over empty handles, so a level may leave some of the pieces unset.
void DragToMerge::AllMerge() {
  Hide(tarA);
  Hide(tarB);
  Hide(mergeRes);
  Object()->SetActive(false);
  ShowAt(boss.get());
}

// mergeRes is tested before tarA and tarB, so a result that the loop below has just shown is not
// tested against the same drop. A piece marked iAmMergeRes leaves at its first hit, because
// AllMerge has already hidden the remaining pieces.
void DragToMerge::DropRule() {
  if (Active(mergeRes)) {
    if (Near(*mergeRes)) {
      if (iAmMergeRes) return AllMerge();
      Object()->SetActive(false);
      Hide(mergeRes);
      ShowAt(boss.get());
    } else if (isBack) {
      backToInitPos();
    }
  }
  for (const Ref<SceneObject>* piece : {&tarA, &tarB}) {
    if (!Active(*piece)) continue;
    if (Near(**piece)) {
      if (iAmMergeRes) return AllMerge();
      Object()->SetActive(false);
      Hide(*piece);
      ShowAt(mergeRes.get());
    } else if (isBack) {
      backToInitPos();
    }
  }
}

namespace {
const TypeRegistration<DragToMerge> reg("DragToMerge", [](auto& t) {
  t.Field("tarA", &DragToMerge::tarA)
      .Field("tarB", &DragToMerge::tarB)
      .Field("mergeRes", &DragToMerge::mergeRes)
      .Field("boss", &DragToMerge::boss)
      .Field("isBack", &DragToMerge::isBack)
      .Field("iAmMergeRes", &DragToMerge::iAmMergeRes)
      .Field("successDis", &DragToMerge::successDis)
      .Field("_initAnchorPos", &DragToMerge::_initAnchorPos)
      .Method("backToInitPos", &DragToMerge::backToInitPos);
});
}  // namespace

}  // namespace brimble
