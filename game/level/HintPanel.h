// HintPanel: a level's two hints, bought with keys in order. HintUI is one row: a locked row reads
// "？？？" with its buy button (only once the row above is bought), a bought row its hint text.
// Too few keys for a hint opens the key offer on top of the still-open panel.
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/framework/UIPanel.h"

namespace brimble {

class Button;
class Image;
class LevelBehaviour;
class Text;
struct HintClass;
struct LevelClass;

class HintUI : public Extends<HintUI, Component> {
 public:
  Ref<Image> numberImg;    // editor: the row number
  Ref<Text> messageText;   // editor: the hint text or "？？？"
  Ref<Image> buttonImg;    // editor: the buy button's image
  Ref<Button> buttonBtn;   // editor: its click is bound to OnButtonClick
  Ref<Image> keyiconImg;   // editor: the price's key icon (never changed)
  Ref<Text> keycountText;  // editor: the price (never changed)

  // Shows hint `hintid` of `level` in this row.
  void UpdateInfo(LevelClass& level, int hintid);
  void OnButtonClick();     // buys the hint, or opens the key offer when the keys are too few
  HintClass* hint() const;  // the row's hint in the progress records; null before UpdateInfo

 private:
  int levelId_ = -1;
  int hintId_ = 0;
};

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
