// ManTween: a figure that slides between a hidden and a shown place: in after `timer` seconds,
// then out and in again every `basetimer` seconds.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace brimble {

class UiRect;

class ManTween : public Extends<ManTween, Component> {
 public:
  float timer = 6;      // editor: seconds before the first move
  float basetimer = 4;  // editor: seconds between moves
  Ref<UiRect> rect;     // editor: the figure's rectangle (its own when not set)
  Vec2 showPos;         // editor: anchored position when shown
  Vec2 hidePos;         // editor: anchored position when hidden
  bool show = false;    // true once it has slid in

  void Awake() override;
  void Update() override;
};

}  // namespace brimble
