// UnLockSkin1: the first half of the hidden test gesture: quick taps on its element arm it.
#pragma once
#include "engine/ui/PointerEvents.h"
#include "game/framework/LBehaviour.h"

namespace brimble {

class UnLockSkin1 : public Extends<UnLockSkin1, LBehaviour>, public IPointerDownHandler {
 public:
  float timer = 0;         // seconds left for the next tap to count
  float clickcount = 0;    // taps in the current run
  bool unlock = false;     // armed; stays armed for the run
  int tapCount = 5;        // taps needed
  float tapWindow = 0.4f;  // seconds allowed between two taps

  void Update() override;
  void OnPointerDown(const PointerEventData& e) override;
};

}  // namespace brimble
