// Test helper: a clean scene, clock and tween pool, for the tween suites.
#pragma once
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"

namespace brimble::test {

inline void ResetTweens() {
  Engine::Get().Reset();
}

}  // namespace brimble::test
