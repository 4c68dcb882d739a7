// StartPanel: the start screen. "LevelBtn" opens the level selection, "QStartBtn" continues at the
// quick-start level; an optional key button follows video availability every 3 seconds.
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
  Ref<Button> keyButton;                                 // editor: keys for a video
  float timer = 0;  // seconds to the next video-availability check

  void Awake() override;
  void Update() override;

  void OnLevelBtnBtnClick();
  void OnQStartBtnBtnClick();
};

}  // namespace brimble
