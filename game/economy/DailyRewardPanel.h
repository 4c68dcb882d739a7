// DailyRewardPanel: the seven-day calendar: a cell per day, the title "DAY N", the plain sign-in
// button and the video button that doubles the reward.
#pragma once
#include <vector>

#include "engine/core/Handle.h"
#include "game/framework/UIPanel.h"

namespace brimble {

class Button;
class DailyManager;
class DailySignUI;
class Text;

class DailyRewardPanel : public Extends<DailyRewardPanel, UIPanel> {
 public:
  Ref<DailyManager> dailyManager;          // the calendar shown
  std::vector<Ref<DailySignUI>> dailyuis;  // the active cells below the panel, tree order
  Ref<Button> signInBtn;                   // plain sign-in; wired here on creation
  Ref<Button> videoBtn;                    // sign-in with a video; bound to OnVideoBtnClick
  Ref<Text> tittleText;                    // "DAY N"

  void Awake() override;  // the panel's lists, the cells, the sign-in button's handler

  using UIPanel::Show;
  void Show(DailyManager* dailyManager_);
  void UpdateInfo();
  void OnSignInBtnClick();
  void OnVideoBtnClick();

 private:
  void Sign(int mul);  // signs with `mul`, refreshes the cells, locks both buttons
};

}  // namespace brimble
