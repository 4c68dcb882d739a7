// TouchHoldBehaviour: a hold timer driven from other lists (typically a TouchDownEventBehaviour's
// press and release). Pauses keep the time held so far; only _onHoldStop clears it.
#pragma once
#include "engine/core/EventList.h"
#include "game/components/triggers/TouchEventBehaviour.h"

namespace brimble {

class TouchHoldBehaviour : public Extends<TouchHoldBehaviour, TouchEventBehaviour> {
 public:
  float touchDur = 2;         // seconds of hold needed
  EventList onHoldSuccessDo;  // the accumulated hold reached touchDur
  float _timer = 0;           // seconds held so far
  bool _isStart = false;      // counting

  void Update() override;
  void _OnHoldStart();  // start or resume counting
  void _OnHoldPause();  // stop counting, keep the time
  void _onHoldStop();   // stop counting and clear the time
};

}  // namespace brimble
