// LevelSelectPanel: the level selection, one button per level in play order, built once from the
// level catalogue the first time the panel is shown, in a list that drags and scrolls with the
// wheel; every show refreshes the lock states.
// LevelUI is one such button.
#pragma once
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/framework/UIPanel.h"

namespace brimble {

class Button;
class Image;
class SceneObject;
class Text;
class UiRect;
struct LevelClass;

class LevelUI : public Extends<LevelUI, Component> {
 public:
  int levelId = -1;      // id of the level's record (the record itself lives in the controller)
  Ref<Text> levelText;   // editor: shows index + 1
  Ref<Image> backImage;  // editor: shows the lock state
  Sprite unlocklSprite, lockSprite;  // editor
  Ref<Button> button;                // editor: its click is bound to OnClick
  Ref<SceneObject> lockIcon;         // editor, optional: shown while locked
  int index = 0;                     // position among the scroll content's children

  LevelUI* Init(const LevelClass& levelClass);
  void UpdateInfo();
  void OnClick();
  LevelClass* level() const;  // the level's record

 private:
  bool Locked() const;
};

class LevelSelectPanel : public Extends<LevelSelectPanel, UIPanel> {
 public:
  static constexpr int kSolvedNote = 40;   // UI text: every level solved
  static constexpr int kSkippedNote = 43;  // UI text: the end reached, {0} levels skipped
  Ref<Image> backbtnImg;
  Ref<Button> backbtnBtn;            // "BackBtn": back to the start screen
  Ref<UiRect> levelscrollRect;       // "LevelScroll": the scroll view (it carries a ScrollRect)
  Ref<UiRect> scrollcontentRect;     // "LevelScroll/ScrollContent": parent of the level buttons
  Ref<SceneObject> levelUITemplate;  // editor: one level button, carrying a LevelUI
  std::vector<Ref<LevelUI>> levelUIList;

  // Grid of the buttons in the scroll content (UI units), editor.
  int columns = 4;
  Vec2 cellSize{200, 200};
  Vec2 spacing{40, 40};
  Ref<UiRect> board;          // editor, optional: the frame behind the list, fitted to the buttons
  Vec2 boardPadding{60, 50};  // editor: frame beyond the buttons on each side, UI units
  Ref<SceneObject> allDone;   // editor, optional: the "every level solved" note

  void Awake() override;
  void InitTemplate();
  void LShow() override;  // refreshes the lock states and brings the furthest open level into view
  void ScrollToLevel(int index);  // scrolls the list so that the button at `index` is in view
  void OnBackBtnBtnClick();
  // The selection after the last level: shown with the note that every level is solved.
  void ShowFinished();

 private:
  void FitBoard(int cols, float contentHeight);
  float viewHeight_ = 0;  // the list view's laid-out height: the most it grows to
};

}  // namespace brimble
