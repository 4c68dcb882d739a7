// The hopping button: four steps, each starting when the last step's rise or fall completes.
#include "game/level/UIJumpTween.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiRect.h"

namespace brimble {

namespace {
// Plays the double hop from a table of four steps. Update counts the timer down and calls Tween,
// which enters RunStep at step 0; each step tweens scale and height together, and the end of its
// height tween starts the next one. Rises and falls alternate by the same amount, so the button
// lands where it began.
struct JumpStep {
  bool squash;  // to (scaleX, scaleY) rising, else back to 1 falling
  float scaleSeconds;
  Ease scaleEase;
  float ySeconds;
  Ease yEase;
};
// The height tweens add up to about 1 s (0.3 + 0.2 + 0.3 + 0.2); a `loopbase` below that would
// start a new hop while the last one still runs.
constexpr JumpStep kSteps[4] = {
    {true, 0.3f, Ease::OutQuad, 0.3f, Ease::OutQuad},
    {false, 0.2f, Ease::OutBack, 0.2f, Ease::Linear},
    {true, 0.3f, Ease::OutQuad, 0.3f, Ease::OutQuad},
    {false, 0.3f, Ease::OutBack, 0.2f, Ease::Linear},
};

void RunStep(Ref<UIJumpTween> self, int step) {
  UIJumpTween* j = self.get();
  if (!j || step >= 4) return;
  UiRect* r = j->rect.get();
  if (!r) return;
  const JumpStep& s = kSteps[step];
  const Vec3 scale = s.squash ? Vec3{j->scaleX, j->scaleY, 1} : Vec3{1, 1, 1};
  Tween::Scale(j->Object(), scale, s.scaleSeconds).SetEase(s.scaleEase);
  // Relative to the current height: from y 100 with `hight` 80 the targets are 180, 100, 180, 100.
  const float y = r->AnchoredPosition().y + (s.squash ? j->hight : -j->hight);
  Tween::AnchorPosY(r, y, s.ySeconds).SetEase(s.yEase).OnComplete([self, step] {
    RunStep(self, step + 1);
  });
}
}  // namespace

void UIJumpTween::Awake() {
  rect = Object()->GetComponent<UiRect>();
}

void UIJumpTween::Start() {
  timer = delayTime;
}

void UIJumpTween::Update() {
  // The timer stands still while inactive, so the remaining wait resumes afterwards; a hop already
  // under way finishes.
  if (!active) return;
  timer -= Time::deltaTime;
  if (timer > 0) return;
  timer = loopbase;
  Tween();
}

void UIJumpTween::Tween() {
  RunStep(Ref<UIJumpTween>(this), 0);
}

namespace {
const TypeRegistration<UIJumpTween> reg("UIJumpTween", [](auto& t) {
  t.Field("delayTime", &UIJumpTween::delayTime)
      .Field("loopbase", &UIJumpTween::loopbase)
      .Field("scaleX", &UIJumpTween::scaleX)
      .Field("scaleY", &UIJumpTween::scaleY)
      .Field("hight", &UIJumpTween::hight)
      .Field("active", &UIJumpTween::active)
      .Method("Tween", &UIJumpTween::Tween);
});
}  // namespace

}  // namespace brimble
