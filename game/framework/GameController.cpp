// The play-state controller's every-frame step.
#include "game/framework/GameController.h"

#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

namespace brimble {

void GameController::Update() {
  if (gaming) leveltimer += Time::deltaTime;
}

namespace {
const TypeRegistration<GameController> reg("GameController", [](auto&) {});
}

}  // namespace brimble
