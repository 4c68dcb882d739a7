// StartPanel: the start screen. "LevelBtn" opens the level selection, "QStartBtn" continues at the
// quick-start level, "SkinBtn" opens the skin shop, "SettingBtn" scales the sound and vibration
// switches in or out; the key button offers a key for a video and follows video availability
// every 3 seconds.
#pragma once
#include "engine/core/Handle.h"
#include "game/framework/UIPanel.h"

namespace brimble {

class Button;
class Image;
class SceneObject;

class StartPanel : public Extends<StartPanel, UIPanel> {
 public:
  Ref<Image> settingbtnImg;
  Ref<Button> settingbtnBtn;  // "SettingBtn"
  Ref<Image> titleImg;        // "Title"
  Ref<Image> levelbtnImg;
  Ref<Button> levelbtnBtn;  // "LevelBtn"
  Ref<Image> skinbtnImg;
  Ref<Button> skinbtnBtn;  // "SkinBtn"
  Ref<Image> qstartbtnImg;
  Ref<Button> qstartbtnBtn;                              // "QStartBtn"
  Ref<SceneObject> soundButton, vibrateButton, skinRed;  // editor
  Ref<SceneObject> rateButton;  // editor: the rating box's button, shown with the two switches
  Ref<Button> keyButton;        // editor: keys for a video
  float timer = 0;              // seconds to the next video-availability check

  void Awake() override;
  void Update() override;

  void OnSettingBtnBtnClick();  // shows the switches when the sound switch is below 0.1 scale
  void OnLevelBtnBtnClick();
  void OnSkinBtnBtnClick();
  void OnQStartBtnBtnClick();
  void OnKeyBtnClick();  // the key offer over the start screen, which stays shown
};

}  // namespace brimble
