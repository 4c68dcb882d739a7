// UIJumpTween: a button that hops twice, squashing as it rises, every `loopbase` seconds after a
// first wait of `delayTime`; it rests while `active` is false.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace brimble {

class UiRect;

class UIJumpTween : public Extends<UIJumpTween, Component> {
 public:
  Ref<UiRect> rect;     // its own rectangle
  float timer = 2;      // seconds to the next jump
  float delayTime = 2;  // editor: wait before the first jump
  float loopbase = 3;   // editor: seconds between jumps
  float scaleX = 0.8f;  // editor: squash while rising
  float scaleY = 1.15f;
  float hight = 80;    // editor: jump height, UI units
  bool active = true;  // editor: false pauses the jumping

  void Awake() override;
  void Start() override;  // timer = delayTime
  void Update() override;
  void Tween();  // one double jump
};

}  // namespace brimble
