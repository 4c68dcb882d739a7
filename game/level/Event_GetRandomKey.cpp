// The random key reward.
#include "game/level/Event_GetRandomKey.h"

#include <random>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "game/economy/CoinPool.h"
#include "game/framework/DelayExtend.h"
#include "game/framework/UIManager.h"

namespace brimble {

namespace {
// Draws a reward of one or two keys on Awake, then two seconds later asks the CoinPool panel to
// show them. The generator is a single static shared by the instances, so SeedRandom fixes the
// draws that follow it.
std::mt19937& Dice() {
  static std::mt19937 dice{std::random_device{}()};
  return dice;
}
}  // namespace

void Event_GetRandomKey::SeedRandom(uint32_t seed) {
  Dice().seed(seed);
}

void Event_GetRandomKey::Awake() {
  const float draw = std::uniform_real_distribution<float>(0.f, 1.f)(Dice());
  // A draw of 0.85 gives 2 keys; 0.8 itself still gives 1.
  key = draw > 0.8f ? 2 : 1;
  if (Text* t = Object()->GetComponent<Text>()) t->SetText("X " + std::to_string(key));
  // Both callbacks run later, so they hold a Ref and test it before use.
  Ref<Event_GetRandomKey> self(this);
  DelayExtend::Delay(this, 2.f, [self] {
    Event_GetRandomKey* e = self.get();
    if (!e) return;
    CoinPool* pool = UIManager::GetPanel<CoinPool>();
    if (!pool) return;
    pool->Show(e->Object()->WorldPosition(), e->key, [self] {
      if (Event_GetRandomKey* x = self.get()) x->onTweenComplete.Invoke();
    });
  });
}

namespace {
const TypeRegistration<Event_GetRandomKey> reg("Event_GetRandomKey", [](auto& t) {
  t.Field("onTweenComplete", &Event_GetRandomKey::onTweenComplete);
});
}  // namespace

}  // namespace brimble
