// DebugSwitch: shows the tester's panel while the platform's debug overlay is on (--debug, then F2).
// It only listens: it has no per-frame step, so the switch costs nothing while the overlay is off.
#pragma once
#include "engine/core/Component.h"

namespace brimble {

class DebugSwitch : public Extends<DebugSwitch, Component> {
 public:
  // First frame (the panel registry is filled by then): listens to the overlay, which tells its
  // state at once.
  void Start() override;
};

}  // namespace brimble
