// HintUI: one row of the hint panel. A locked row reads "？？？" with its buy button (only once the
// row above is bought); a bought row shows its hint text.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace brimble {

class Button;
class Image;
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

}  // namespace brimble
