// The haptics switch (persisted as "VibratorEnable") and the one entry point every screen calls
// for feedback: VibratorManager::Trigger(level). It lives on the "[VibratorManager]" resource.
#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "game/audio/HapticTypes.h"

namespace brimble {

class VibratorManager : public Extends<VibratorManager, Component> {
 public:
  using SwitchListener = std::function<void(bool)>;

  static inline bool vibratorEnable = true;            // the switch; loaded on creation
  static inline std::vector<SwitchListener> OnSwitch;  // told about every switch write

  // Creation: loads "VibratorEnable" (default 1) and applies it, writing it back as 1 or 0.
  void Awake() override;

  static bool VibratorEnable() { return vibratorEnable; }
  static void VibratorEnable(bool on);  // stores, persists as 1/0, notifies OnSwitch
  static void Switch();                 // VibratorEnable := not VibratorEnable
  // Adds the listener, then tells every listener the current state.
  static void BindEvent(SwitchListener actionEvent);
  // Plays the haptic kind `level` (a HapticTypes value) when the switch is on.
  static void Trigger(int level);
  static void Trigger(HapticTypes kind) { Trigger(static_cast<int>(kind)); }
  // True when the device model text contains "iPad" (case-sensitive).
  static bool IsiPad();
};

}  // namespace brimble
