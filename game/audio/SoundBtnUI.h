// SoundBtnUI: the sound on/off button, showing the image of the current state.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace brimble {

class Button;
class Image;
class SceneObject;

class SoundBtnUI : public Extends<SoundBtnUI, Component> {
 public:
  Ref<Button> btn;            // the button
  Ref<Image> btnImg;          // the button's image
  Ref<SceneObject> soundOn;   // shown while sound is on
  Ref<SceneObject> soundOff;  // shown while sound is off
  bool firstload = false;     // waiting for the first frame to bind to the switch

  void Awake() override;   // binds the click
  void Update() override;  // first frame: binds UpdateInfo to the switch

  void OnClick();                 // toggles, then the click sound (silent when now off)
  void UpdateInfo(bool soundon);  // shows the matching image
};

}  // namespace brimble
