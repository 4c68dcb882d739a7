// VideoPanel: the offer of a rewarded video, for one key (VideoType::Key) or for skipping the
// level on screen (VideoType::Skip). A finished key video flies one key to the counter; a finished
// skip video completes the level as solving it would, after the skip event.
#pragma once
#include "engine/core/Handle.h"
#include "game/framework/UIPanel.h"
#include "game/services/VideoType.h"

namespace brimble {

class Button;
class Image;
class LevelBehaviour;
class Text;

class VideoPanel : public Extends<VideoPanel, UIPanel> {
 public:
  Ref<Image> blackImg;  // "Black": the dimmed backdrop
  Ref<Image> backImg;   // "Back": the offer box
  Ref<Image> closebtnImg;
  Ref<Button> closebtnBtn;  // "Back/CloseBtn"
  Ref<Image> nobtnImg;
  Ref<Button> nobtnBtn;  // "Back/NoBtn"
  Ref<Text> notextText;  // "Back/NoBtn/NoText"
  Ref<Image> videobtnImg;
  Ref<Button> videobtnBtn;               // "Back/VideoBtn"
  Ref<Text> videotextText;               // "Back/VideoBtn/VideoText"
  Ref<Image> videoiconImg;               // "Back/VideoIcon"
  Ref<Image> imageImg;                   // "Back/VideoIcon/Image"
  Ref<Text> messagetextText;             // "Back/MessageText"
  Ref<Button> videoIconBtn;              // editor: a button on the video icon
  VideoType videoType = VideoType::Key;  // the purpose of the offer on screen
  Ref<LevelBehaviour> level;             // the level on screen when the offer opened; may be none
  float timer = 0;                       // seconds to the next video-availability check

  void Awake() override;
  void Update() override;
  using UIPanel::Show;
  void Show(VideoType _videoType, LevelBehaviour* _level);
  void LHide() override;  // hides, then shows the level's game scene again if there is a level

  void OnCloseBtnClick();  // also the decline button's handler
  void OnVideoBtnClick();
};

}  // namespace brimble
