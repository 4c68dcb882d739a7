// The haptic kinds the haptics service can play; a feedback level given to
// VibratorManager::Trigger is one of these values.
#pragma once

namespace brimble {

enum class HapticTypes {
  Selection = 0,
  LightImpact = 1,
  MediumImpact = 2,
  HeavyImpact = 3,
  Success = 4,
  Warning = 5,
  Failure = 6,
};

}  // namespace brimble
