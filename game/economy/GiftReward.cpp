// The gift's keys.
#include "game/economy/GiftReward.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "game/economy/CoinManager.h"
#include "game/economy/CoinPool.h"
#include "game/economy/GiftManager.h"
#include "game/framework/UIManager.h"

namespace brimble {

namespace {
const TypeRegistration<GiftReward> reg("GiftReward", [](auto& t) {
  t.Field("keys", &GiftReward::keys).Field("from", &GiftReward::from);
});

// Which reward the static gift event calls now, so that a destroyed one never unhooks a newer.
Ref<GiftReward>& Current() {
  static Ref<GiftReward> current;
  return current;
}
}  // namespace

void GiftReward::Awake() {
  Current() = this;
  GiftManager::OnGiftBtnClickEvent = [] {
    if (GiftReward* r = Current().get()) r->Give();
  };
}

void GiftReward::OnDestroy() {
  if (Current().get() != this) return;
  Current().Reset();
  GiftManager::OnGiftBtnClickEvent = nullptr;
}

void GiftReward::Give() {
  const SceneObject* start = from ? from.get() : Object();
  if (CoinPool* pool = UIManager::GetPanel<CoinPool>())
    pool->Show(start->WorldPosition(), keys, nullptr);
  else
    CoinManager::AddCoin(keys);  // the keys are the player's whatever the scene lacks
}

}  // namespace brimble
