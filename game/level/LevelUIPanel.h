// LevelUIPanel: the in-level HUD that every level template carries: the level caption, the back
// button, the key count, the hint button, the skip-by-video button and the key-by-video button,
// whose clickability follows video availability every 3 seconds. Back, hint and skip do nothing
// while no level is being played.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace brimble {

class Button;
class Image;
class LevelBehaviour;
class Text;

class LevelUIPanel : public Extends<LevelUIPanel, Component> {
 public:
  Ref<Image> backbtnImg;
  Ref<Button> backbtnBtn;   // "BackBtn": leave the level
  Ref<Text> leveltextText;  // "LevelText": the level caption
  Ref<Image> keyImg;        // "Key"
  Ref<Text> keycountText;   // "KeyCount": the key balance
  Ref<Image> hintImg;       // "Hint"
  Ref<Button> hintBtn;
  Ref<Button> skipBtn;                 // "SkipBtn"
  Ref<LevelBehaviour> levelBehaviour;  // the running level, set by UpdateInfo
  Ref<Button> videoButton;             // editor: keys for a video
  Ref<Button> keyButton;               // editor
  float timer = 0;                     // seconds to the next video-availability check

  void Awake() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Shows the caption: UI text 7, a space, and levelNumber (the level's position + 1).
  void UpdateInfo(LevelBehaviour* level, int levelNumber);
  void UpdateKey(int coin);

  void OnBackBtnBtnClick();
  void OnHintBtnClick();   // the hint panel over the hidden game scene
  void OnSkipBtnClick();   // the skip offer over the hidden game scene
  void OnVideoBtnClick();  // the key offer over the hidden game scene
};

}  // namespace brimble
