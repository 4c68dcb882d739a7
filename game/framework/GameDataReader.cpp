// The data reader's entry-pass log line.
#include "game/framework/GameDataReader.h"

#include "engine/core/TypeRegistry.h"
#include "engine/files/Log.h"

namespace brimble {

void GameDataReader::LAwake() {
  LBehaviour::LAwake();
  Log::Line("data");
}

namespace {
const TypeRegistration<GameDataReader> reg("GameDataReader", [](auto&) {});
}

}  // namespace brimble
