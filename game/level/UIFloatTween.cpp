// The drifting decoration.
#include "game/level/UIFloatTween.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiRect.h"

namespace brimble {

// Runs two endless back-and-forth tweens, one on height and one on rotation, around the pose that
// Awake records. OnEnable restores that pose before starting them, so Awake has to run first.
void UIFloatTween::Awake() {
  if (UiRect* r = Object()->GetComponent<UiRect>()) home_ = r->AnchoredPosition();
  euler_ = Object()->LocalEuler();
}

void UIFloatTween::OnEnable() {
  UiRect* r = Object()->GetComponent<UiRect>();
  // A period of zero or less leaves the decoration still.
  if (!r || period <= 0) return;
  Tween::Kill(Object());
  // Disabling can stop the drift halfway; without this reset the next one would start from there
  // instead of the laid-out place.
  r->SetAnchoredPosition(home_);
  Object()->SetLocalEuler(euler_);
  Tween::AnchorPosY(r, home_.y + drift, period)
      .SetEase(Ease::InOutSine)
      .SetLoops(-1, LoopType::Yoyo);
  Tween::LocalRotate(Object(), euler_ + Vec3{0, 0, spin}, period)
      .SetEase(Ease::InOutSine)
      .SetLoops(-1, LoopType::Yoyo);
}

void UIFloatTween::OnDisable() {
  Tween::Kill(Object());
}

namespace {
const TypeRegistration<UIFloatTween> reg("UIFloatTween", [](auto& t) {
  t.Field("period", &UIFloatTween::period)
      .Field("drift", &UIFloatTween::drift)
      .Field("spin", &UIFloatTween::spin);
});
}  // namespace

}  // namespace brimble
