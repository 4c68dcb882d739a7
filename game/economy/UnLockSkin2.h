// UnLockSkin2: the second half of the hidden test gesture: once UnLockSkin1 is armed, holding its
// element long enough turns god mode on and grants 99999 keys, once per run.
#pragma once
#include "engine/core/Handle.h"
#include "engine/ui/PointerEvents.h"
#include "game/economy/UnLockSkin1.h"

namespace brimble {

class UnLockSkin2 : public Extends<UnLockSkin2, LBehaviour>,
                    public IPointerDownHandler,
                    public IPointerUpHandler {
 public:
  Ref<UnLockSkin1> unlock1;  // the taps that arm this hold
  bool down = false;         // the pointer is held on the element
  float timer = 0;           // seconds held so far
  float holdTime = 2;        // seconds to hold

  void Update() override;
  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
};

}  // namespace brimble
