// The sliding figure.
#include "game/level/ManTween.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiRect.h"

namespace brimble {

// Moves a rectangle back and forth between two anchored positions on a countdown, falling back to
// the object's own rectangle when none was set.
void ManTween::Awake() {
  if (!rect) rect = Object()->GetComponent<UiRect>();
}

void ManTween::Update() {
  timer -= Time::deltaTime;
  if (timer >= 0) return;
  timer = basetimer;
  // `show` still holds the old state here, so the first move goes to showPos. With basetimer 4,
  // the 0.8-second slide leaves about 3.2 seconds of rest.
  Tween::AnchorPos(rect.get(), show ? hidePos : showPos, 0.8f).SetEase(Ease::Linear);
  show = !show;
}

namespace {
const TypeRegistration<ManTween> reg("ManTween", [](auto& t) {
  t.Field("timer", &ManTween::timer)
      .Field("basetimer", &ManTween::basetimer)
      .Field("rect", &ManTween::rect)
      .Field("showPos", &ManTween::showPos)
      .Field("hidePos", &ManTween::hidePos);
});
}  // namespace

}  // namespace brimble
