// UIFloatTween: a small decoration that keeps drifting up and down and turning to and fro while
// it is shown (confetti around the victory figure). It starts over each time it is shown.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace brimble {

class UIFloatTween : public Extends<UIFloatTween, Component> {
 public:
  float period = 1.2f;  // editor: seconds of one drift up (and as long back down)
  float drift = 40;     // editor: how far it rises, UI units
  float spin = 80;      // editor: degrees it turns over one period

  void Awake() override;     // remembers where it was laid out
  void OnEnable() override;  // from the laid-out place, drifting and turning
  void OnDisable() override;

 private:
  Vec2 home_;
  Vec3 euler_;
};

}  // namespace brimble
