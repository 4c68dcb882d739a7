// RateBtnUI: the button that opens the rating box; it binds its own button's click.
#pragma once
#include "engine/core/Component.h"

namespace brimble {

class RateBtnUI : public Extends<RateBtnUI, Component> {
 public:
  void Awake() override;  // binds OnClick to the button on the same object
  void OnClick();         // RateManager::Show()
};

}  // namespace brimble
