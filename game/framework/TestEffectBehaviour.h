// TestEffectBehaviour: a debug tool. Its bindable call asks the effect pool for one effect and
// plays it where its own object stands, so a test button (or a proving level) can set off a
// burst without code.
#pragma once
#include "engine/core/Component.h"

namespace brimble {

class TestEffectBehaviour : public Extends<TestEffectBehaviour, Component> {
 public:
  int effectindex = 0;  // which pool of ObjectPoolController
  float duration = 1;   // seconds a plain pooled object stays (a burst ends by itself)

  void _ShowEffect();
};

}  // namespace brimble
