// SoundBtnUI: the sound on/off button, showing the image of the current state.
#pragma once
#include "game/audio/AudioManager.h"
#include "game/audio/SwitchBtnUI.h"

namespace brimble {

class SoundBtnUI : public SwitchBtnUI<SoundBtnUI, AudioManager> {
 public:
  Ref<SceneObject> soundOn;   // shown while sound is on
  Ref<SceneObject> soundOff;  // shown while sound is off

  static bool HiddenOnThisDevice() { return false; }
  static void Feedback();  // the click sound (silent when now off)
  const Ref<SceneObject>& OnObject() const { return soundOn; }
  const Ref<SceneObject>& OffObject() const { return soundOff; }
};

}  // namespace brimble
