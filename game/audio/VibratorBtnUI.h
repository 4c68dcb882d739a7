// VibratorBtnUI: the haptics on/off button. It shows the image of the current state, and iPads
// (no vibrator) get no button at all.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace brimble {

class Button;
class Image;
class SceneObject;

class VibratorBtnUI : public Extends<VibratorBtnUI, Component> {
 public:
  Ref<Button> btn;               // the button
  Ref<Image> btnImg;             // the button's image
  Ref<SceneObject> vibratorOn;   // shown while haptics are on
  Ref<SceneObject> vibratorOff;  // shown while haptics are off
  bool firstload = false;        // waiting for the first frame to bind to the switch

  void Awake() override;   // iPad: hides its own object; otherwise binds the click
  void Update() override;  // first frame: binds UpdateInfo to the switch

  void OnClick();                    // toggles, then a light impact (felt only when now on)
  void UpdateInfo(bool vibratoron);  // shows the matching image
};

}  // namespace brimble
