// Pinch to scale.
#include "game/components/triggers/ScaleBehaviour.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/PinchGesture.h"
#include "game/framework/GameController.h"
#include "game/level/LevelBehaviour.h"

namespace brimble {

// Awake subscribes to the pinch recogniser, and each step it reports goes through OnPinch, which
// turns it into an equal change on all axes, clamps the result and writes it back. The object's
// own scale is the running state, so each step builds on the one before. Steps outside play are
// dropped, not saved up.
void ScaleBehaviour::Awake() {
  pinch = Object()->GetComponent<PinchGesture>();
  if (PinchGesture* p = pinch.get()) {
    p->SetOverObjectOnly(true);
    p->AddPinchListener([this](float s) { OnPinch(s); }, this);
  }
}

void ScaleBehaviour::OnPinch(float s) {
  if (!GameController::gaming) return;
  // A step of 40 pixels in a 0.02 s frame with offset 0.5 adds 0.4; closing fingers give a
  // negative change.
  const float change = s * Time::deltaTime * offset;
  Vec3 scale = Object()->LocalScale() + Vec3{change, change, change};
  // x decides for all three axes, and a clamp makes the scale uniform: with maxscale 1, (1.05,
  // 0.6, 0.6) becomes (1, 1, 1).
  if (scale.x > maxscale)
    scale = {maxscale, maxscale, maxscale};
  else if (scale.x < minscale)
    scale = {minscale, minscale, minscale};
  // Tests the clamped value, so targetscale must lie above minscale to be reached. The list is
  // invoked before the new scale is written, so an action reading the scale at once sees the
  // previous one.
  if (scale.x < targetscale) scaleToTargetEvent.Invoke();
  Object()->SetLocalScale(scale);
}

// Checks neither gaming nor the current scale, unlike the path through OnPinch.
void ScaleBehaviour::AchieveTarget() {
  scaleToTargetEvent.Invoke();
}

namespace {
const TypeRegistration<ScaleBehaviour> reg("ScaleBehaviour", [](auto& t) {
  t.Field("pinch", &ScaleBehaviour::pinch)
      .Field("targetscale", &ScaleBehaviour::targetscale)
      .Field("maxscale", &ScaleBehaviour::maxscale)
      .Field("minscale", &ScaleBehaviour::minscale)
      .Field("offset", &ScaleBehaviour::offset)
      .Field("scaleToTargetEvent", &ScaleBehaviour::scaleToTargetEvent)
      .Method("AchieveTarget", &ScaleBehaviour::AchieveTarget);
});
}  // namespace

}  // namespace brimble
