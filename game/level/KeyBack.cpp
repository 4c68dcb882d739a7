// The key-count label.
#include "game/level/KeyBack.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "game/economy/CoinManager.h"

namespace brimble {

// Keeps a text label equal to the CoinManager balance. The label is found before binding, because
// binding calls UpdateInfo at once and a label not yet found would miss that first value.
void KeyBack::Awake() {
  keycountText = Object()->FindComponent<Text>("KeyCount");
  CoinManager::BindEvent(this, [this](int coin) { UpdateInfo(coin); });
}

void KeyBack::OnDestroy() {
  CoinManager::ClearBind(this);
}

void KeyBack::UpdateInfo(int coin) {
  if (Text* t = keycountText.get()) t->SetText(std::to_string(coin));
}

namespace {
const TypeRegistration<KeyBack> reg("KeyBack", [](auto&) {});
}

}  // namespace brimble
