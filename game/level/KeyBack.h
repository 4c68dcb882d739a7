// KeyBack: a key-count label for any panel that shows the balance. It binds to the coin balance on
// creation and leaves the listeners when destroyed, so a label that goes before the scene does
// not leave a dead listener behind.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace brimble {

class Text;

class KeyBack : public Extends<KeyBack, Component> {
 public:
  Ref<Text> keycountText;  // child "KeyCount"

  void Awake() override;  // finds "KeyCount" and binds UpdateInfo, which fills it at once
  void OnDestroy() override;
  void UpdateInfo(int coin);  // writes the balance in decimal
};

}  // namespace brimble
