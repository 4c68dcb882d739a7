// The hold that completes the hidden test gesture.
#include "game/economy/UnLockSkin2.h"

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/App.h"
#include "game/economy/CoinManager.h"
#include "game/framework/GameController.h"

namespace brimble {

namespace {
const TypeRegistration<UnLockSkin2> reg("UnLockSkin2", [](auto& t) {
  t.Field("unlock1", &UnLockSkin2::unlock1).Field("holdTime", &UnLockSkin2::holdTime);
});
}  // namespace

void UnLockSkin2::OnPointerDown(const PointerEventData&) {
  down = true;
}

void UnLockSkin2::OnPointerUp(const PointerEventData&) {
  down = false;
  timer = 0;
}

void UnLockSkin2::Update() {
  // Keys by the hundred thousand and free videos are a tester's: a player's run grants nothing.
  if (!App::DebugRun()) return;
  const UnLockSkin1* armed = unlock1.get();
  if (!down || !armed || !armed->unlock) return;
  timer += Time::deltaTime;
  if (timer <= holdTime) return;
  GameController::godmode = true;
  CoinManager::AddCoin(99999);
  down = false;  // the removal lands at the end of the frame; never grant twice before it
  Scene::Get().Destroy(this);
}

}  // namespace brimble
