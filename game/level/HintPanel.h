// HintPanel: a level's two hints, bought with keys in order, one HintUI row each. Too few keys for
// a hint opens the key offer on top of the still-open panel.
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/framework/UIPanel.h"
#include "game/level/HintUI.h"

namespace brimble {

class Button;
class Image;
class LevelBehaviour;

class HintPanel : public Extends<HintPanel, UIPanel> {
 public:
  Ref<Image> blackImg;      // "Black": the dimmed backdrop
  Ref<Image> hintbackImg;   // "HintBack"
  Ref<Image> hinttitleImg;  // "HintBack/HintTitle"
  Ref<Image> closebtnImg;
  Ref<Button> closebtnBtn;           // "HintBack/CloseBtn"
  std::vector<Ref<HintUI>> hintuis;  // every row below the panel, also inactive, tree order
  Ref<LevelBehaviour> level;         // the level whose hints are shown

  void Awake() override;
  using UIPanel::Show;
  void Show(LevelBehaviour* _level);  // level, then the panel, then UpdateInfo
  void UpdateInfo();                  // every row from the level's progress record
  void LHide() override;              // hides, then shows the level's game scene again
  void OnCloseBtnClick();
};

}  // namespace brimble
