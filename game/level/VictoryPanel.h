// VictoryPanel: follows a completed level with its victory text, a hand that swings in and bobs,
// and the ways on: "NextBtn" (the next level), "HomeBtn" (the start screen) and "SkinBtn" (the skin
// shop, which comes back here when it closes). Hiding it kills the bob, hides the native ad and
// the victory figure.
#pragma once
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "game/framework/UIPanel.h"

namespace brimble {

class Button;
class Image;
class SceneObject;
class Text;

class VictoryPanel : public Extends<VictoryPanel, UIPanel> {
 public:
  Ref<Image> victoryhandImg;  // "VictoryHand"
  Ref<Text> victorytextText;  // "VictoryText"
  Ref<Image> homebtnImg;
  Ref<Button> homebtnBtn;  // "HomeBtn"
  Ref<Image> skinbtnImg;
  Ref<Button> skinbtnBtn;  // "SkinBtn"
  Ref<Image> nextbtnImg;
  Ref<Button> nextbtnBtn;  // "NextBtn"
  Vec3 victoryInitPos;     // the hand's world position as laid out
  TweenHandle tween;       // the hand's endless bobbing
  Ref<SceneObject> red;    // editor: marker on the skin button

  void Awake() override;
  void LShow() override;
  void LHide() override;

  void OnHomeBtnBtnClick();
  void OnSkinBtnBtnClick();
  void OnNextBtnBtnClick();
};

}  // namespace brimble
