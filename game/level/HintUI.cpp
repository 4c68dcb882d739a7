// A row of the hint panel.
#include "game/level/HintUI.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/framework/GoManager.h"
#include "game/framework/StringClass.h"
#include "game/framework/UIManager.h"
#include "game/level/HintPanel.h"
#include "game/level/LevelClass.h"
#include "game/level/LevelController.h"
#include "game/level/VideoPanel.h"

namespace brimble {

namespace {
// Drives one hint row. UpdateInfo draws the row and remembers its level and hint, and
// OnButtonClick looks that hint up again through hint() and tries to buy it. A purchase redraws
// the whole panel, not just this row, because it also gives the row below its button.
const char* const kLocked = "？？？";  // full-width, as the Chinese and English texts both show it
}

HintClass* HintUI::hint() const {
  LevelController* lc = GoManager::GetController<LevelController>();
  // levelId_ starts at -1, so an unfilled row gets null here; the sign is tested before the cast,
  // which would turn -1 into a huge index.
  if (!lc || levelId_ < 0 || levelId_ >= static_cast<int>(lc->levelDataList.size())) return nullptr;
  return &lc->levelDataList[static_cast<size_t>(levelId_)].hints.at(static_cast<size_t>(hintId_));
}

// With two fresh hints, row 0 shows its button and row 1 does not. Buying hint 0 gives row 0 its
// text, asked for as number 1 since texts count from one, and row 1 its button.
void HintUI::UpdateInfo(LevelClass& level, int hintid) {
  levelId_ = level.id;
  hintId_ = hintid;
  const HintClass& h = level.hints.at(static_cast<size_t>(hintid));
  SceneObject* button = buttonBtn ? buttonBtn->Object() : nullptr;
  auto show = [&](bool buttonOn, const std::string& text) {
    if (button) button->SetActive(buttonOn);
    if (Text* t = messageText.get()) t->SetText(text);
  };
  // Hints open in order: a row stays closed, without its button, until the one above is bought.
  if (hintid > 0 && !level.hints.at(static_cast<size_t>(hintid - 1)).unlock)
    show(false, kLocked);
  else if (h.unlock)
    show(false, StringClass::Level(level.id, hintid + 1));
  else
    show(true, kLocked);
}

void HintUI::OnButtonClick() {
  HintClass* h = hint();
  if (!h) return;
  // UnLock gives the hint's state, not whether keys were spent: a hint already bought returns true
  // even with too few keys, so the offer opens only for a locked one.
  if (h->UnLock()) {
    if (HintPanel* p = UIManager::GetPanel<HintPanel>()) p->UpdateInfo();
  } else if (VideoPanel* v = UIManager::GetPanel<VideoPanel>()) {
    v->Show(VideoType::Key, nullptr);
  }
}

namespace {
const TypeRegistration<HintUI> regRow("HintUI", [](auto& t) {
  t.Field("numberImg", &HintUI::numberImg)
      .Field("messageText", &HintUI::messageText)
      .Field("buttonImg", &HintUI::buttonImg)
      .Field("buttonBtn", &HintUI::buttonBtn)
      .Field("keyiconImg", &HintUI::keyiconImg)
      .Field("keycountText", &HintUI::keycountText)
      .Method("OnButtonClick", &HintUI::OnButtonClick);
});
}  // namespace

}  // namespace brimble
