// OnMobileShakeBehaviour: recognises shaking from the accelerometer. A frame counts as shaking
// when one component rises by more than m_checkValue since the last frame; targetTimer seconds
// of shaking frames fire the list, and a calm gap longer than 0.2 s starts the count again.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/EventList.h"
#include "engine/core/Math.h"

namespace brimble {

class OnMobileShakeBehaviour : public Extends<OnMobileShakeBehaviour, Component> {
 public:
  bool once = true;           // fire only once
  float targetTimer = 0.5f;   // seconds of shaking needed
  float timer = 0;            // seconds of shaking so far
  float resettimer = 0;       // seconds since the last shaking frame
  EventList onShake;          // the shake was recognised
  float m_checkValue = 0.8f;  // g of rise in one frame that counts as shaking
  Vec3 m_detalAcceleration;   // this frame's change, g
  Vec3 m_oldAcceleration;     // last frame's reading, g
  Vec3 m_newAcceleration;     // this frame's reading, g

  void Update() override;
};

}  // namespace brimble
