// The feedback every button handler gives: the click sound (effect 0) and a light haptic (level 1).
#pragma once
#include "game/audio/SFXManager.h"
#include "game/audio/VibratorManager.h"

namespace brimble {

inline void ClickFeedback() {
  SFXManager::Play(0);
  VibratorManager::Trigger(1);
}

}  // namespace brimble
