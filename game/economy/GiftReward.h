// GiftReward: what a taken gift gives: keys that fly in from the gift button. It listens to
// GiftManager's gift event, so a tap during a countdown gives nothing.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace brimble {

class SceneObject;

class GiftReward : public Extends<GiftReward, Component> {
 public:
  int keys = 2;           // keys per gift
  Ref<SceneObject> from;  // where the keys start; this object when unset

  void Awake() override;      // becomes GiftManager's gift listener
  void OnDestroy() override;  // and stops being it
  void Give();                // the fly-in of `keys`
};

}  // namespace brimble
