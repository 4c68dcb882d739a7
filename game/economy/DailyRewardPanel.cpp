// The sign-in calendar's panel.
#include "game/economy/DailyRewardPanel.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/files/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/economy/DailyManager.h"
#include "game/economy/DailySignUI.h"
#include "game/level/ClickFeedback.h"
#include "game/services/AdsController.h"

namespace brimble {

namespace {
// Presents the sign-in calendar and turns its two buttons into a call of Sign, with multiplier 1
// for the plain button and 2 after a video. Show stores the manager that UpdateInfo and Sign
// depend on; without it both do nothing. The manager does the crediting and storing, while this
// panel supplies the start position and redraws its cells.
const TypeRegistration<DailyRewardPanel> reg("DailyRewardPanel", [](auto& t) {
  t.Field("signInBtn", &DailyRewardPanel::signInBtn)
      .Field("videoBtn", &DailyRewardPanel::videoBtn)
      .Field("tittleText", &DailyRewardPanel::tittleText)
      .Method("OnVideoBtnClick", &DailyRewardPanel::OnVideoBtnClick);
});
}  // namespace

void DailyRewardPanel::Awake() {
  UIPanel::Awake();
  dailyuis.clear();
  for (DailySignUI* c : Object()->GetComponentsInChildren<DailySignUI>(false))
    dailyuis.emplace_back(c);
  if (Button* b = signInBtn.get()) b->onClick.AddListener([this] { OnSignInBtnClick(); });
}

void DailyRewardPanel::Show(DailyManager* dailyManager_) {
  dailyManager = dailyManager_;
  // todayindex counts from 0, so index 0 reads "DAY 1".
  if (Text* t = tittleText.get())
    t->SetText("DAY " + std::to_string(dailyManager_->todayindex + 1));
  Show();
  // Comes after Show because dailyuis stays empty until Awake has run.
  UpdateInfo();
}

void DailyRewardPanel::UpdateInfo() {
  DailyManager* m = dailyManager.get();
  if (!m) return;
  if (dailyuis.size() != m->dailyClass.size())
    Log::Error("DailyRewardPanel", std::to_string(dailyuis.size()) + " day cells for " +
                                       std::to_string(m->dailyClass.size()) + " days");
  // Cells and days are paired by position; if the counts differ, only the common part is filled.
  for (size_t i = 0; i < dailyuis.size() && i < m->dailyClass.size(); ++i)
    if (DailySignUI* cell = dailyuis[i].get()) cell->UpdateInfo(m->dailyClass[i]);
}

void DailyRewardPanel::Sign(int mul) {
  DailyManager* m = dailyManager.get();
  // A video that ends late, after today's keys were taken with the tick, gives nothing more.
  if (!m || !m->canSignIn()) return;
  // Read before SignIn, which recalculates todayindex: signing the seventh day moves it from 6 to
  // 0, and the keys would then start from the wrong cell.
  const size_t d = static_cast<size_t>(m->todayindex);
  DailySignUI* cell = d < dailyuis.size() ? dailyuis[d].get() : nullptr;
  const Vec3 from = cell ? cell->Object()->WorldPosition() : Object()->WorldPosition();
  m->SignIn(mul, from);
  // SignIn has rebuilt dailyClass, so the cells now show the day as taken.
  UpdateInfo();
  if (Button* b = signInBtn.get()) b->SetInteractable(false);
  if (Button* b = videoBtn.get()) b->SetInteractable(false);
}

void DailyRewardPanel::OnSignInBtnClick() {
  ClickFeedback();
  Sign(1);
}

void DailyRewardPanel::OnVideoBtnClick() {
  ClickFeedback();
  // The panel may be gone when the video ends, so the callback holds a Ref and checks it instead
  // of capturing a bare pointer.
  AdsController::ShowVideo([self = Ref<DailyRewardPanel>(this)] {
    if (DailyRewardPanel* p = self.get()) p->Sign(2);
  });
}

}  // namespace brimble
