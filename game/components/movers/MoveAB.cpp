/*
 * Runs a back-and-forth patrol as a chain of tweens: the outward leg's completion starts the
 * return leg, whose completion starts the outward one again. No per-frame code is involved, so a
 * leg that finds its rectangle or a needed marker gone ends the chain.
 */
#include "game/components/movers/MoveAB.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiRect.h"

namespace brimble {

namespace {
const TypeRegistration<MoveAB> reg("MoveAB", [](auto& t) {
  t.Field("flagA", &MoveAB::flagA)
      .Field("flagB", &MoveAB::flagB)
      .Field("moveDur", &MoveAB::moveDur)
      .Field("isChangeDir", &MoveAB::isChangeDir)
      .Field("isStartMove", &MoveAB::isStartMove)
      .Method("_MoveAB", &MoveAB::_MoveAB);
});
}  // namespace

void MoveAB::Awake() {
  rect_ = Object()->GetComponent<UiRect>();
}

void MoveAB::Start() {
  if (isStartMove) _MoveAB();
}

void MoveAB::SetMirror(float x) {
  // Replaces the x scale instead of flipping its sign, so an object scaled to 2 in x ends up at 1
  // or -1.
  Vec3 s = Object()->LocalScale();
  s.x = x;
  Object()->SetLocalScale(s);
}

void MoveAB::_MoveAB() {
  UiRect* r = rect_.get();
  if (!r || !flagA || !flagB) return;
  r->SetAnchoredPosition(flagA->AnchoredPosition());
  // The callback keeps a handle so that it can tell whether the component still exists when the
  // leg ends.
  Ref<MoveAB> self(this);
  Tween::AnchorPos(r, flagB->AnchoredPosition(), moveDur)
      .SetEase(Ease::Linear)
      .SetLink(this)
      .OnComplete([self] {
        if (MoveAB* m = self.get()) m->Back();
      });
}

void MoveAB::Back() {
  UiRect* r = rect_.get();
  if (!r || !flagA) return;
  if (isChangeDir) SetMirror(-1);
  Ref<MoveAB> self(this);
  Tween::AnchorPos(r, flagA->AnchoredPosition(), moveDur)
      .SetEase(Ease::Linear)
      .SetLink(this)
      .OnComplete([self] {
        MoveAB* m = self.get();
        if (!m) return;
        m->SetMirror(1);  // whatever isChangeDir says
        m->_MoveAB();
      });
}

}  // namespace brimble
