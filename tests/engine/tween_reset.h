// Test helper: a clean scene, clock and tween pool, for the tween suites.
#pragma once
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"

namespace brimble::test {

inline void ResetTweens() {
  Tween::KillAll();
  Scene::Get().Clear();
  Time::Reset();
  Scene::Get().Frame(0);  // recycles what was killed
  Time::Reset();
}

}  // namespace brimble::test
