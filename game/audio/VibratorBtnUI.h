// VibratorBtnUI: the haptics on/off button. It shows the image of the current state, and iPads
// (no vibrator) get no button at all.
#pragma once
#include "game/audio/SwitchBtnUI.h"
#include "game/audio/VibratorManager.h"

namespace brimble {

class VibratorBtnUI : public SwitchBtnUI<VibratorBtnUI, VibratorManager> {
 public:
  Ref<SceneObject> vibratorOn;   // shown while haptics are on
  Ref<SceneObject> vibratorOff;  // shown while haptics are off

  static bool HiddenOnThisDevice() { return VibratorManager::IsiPad(); }
  static void Feedback();  // a light impact (felt only when now on)
  const Ref<SceneObject>& OnObject() const { return vibratorOn; }
  const Ref<SceneObject>& OffObject() const { return vibratorOff; }
};

}  // namespace brimble
