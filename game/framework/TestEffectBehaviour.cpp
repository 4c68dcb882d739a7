/*
 * Plays one pooled effect at the world position of the component's object, when _ShowEffect is
 * called through its registered name. Without a pool controller or an effect for effectindex,
 * nothing happens.
 */
#include "game/framework/TestEffectBehaviour.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "game/framework/DestroyEffect.h"
#include "game/framework/GoManager.h"
#include "game/framework/ObjectPoolController.h"

namespace brimble {

namespace {
const TypeRegistration<TestEffectBehaviour> reg("TestEffectBehaviour", [](auto& t) {
  t.Field("effectindex", &TestEffectBehaviour::effectindex)
      .Field("duration", &TestEffectBehaviour::duration)
      .Method("_ShowEffect", &TestEffectBehaviour::_ShowEffect);
});
}  // namespace

void TestEffectBehaviour::_ShowEffect() {
  auto* pools = GoManager::GetController<ObjectPoolController>();
  PoolObjectBase* effect = pools ? pools->GetEffect(effectindex) : nullptr;
  if (!effect) return;
  const Vec3 at = Object()->WorldPosition();
  // The concrete class decides the call: a DestroyEffect gets only the position, other effects
  // also get duration.
  if (auto* burst = dynamic_cast<DestroyEffect*>(effect))
    burst->Show(at);
  else
    effect->Show(at, duration);
}

}  // namespace brimble
