// The hint panel and its rows.
#include "game/level/HintPanel.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/framework/GoManager.h"
#include "game/framework/StringClass.h"
#include "game/framework/UIManager.h"
#include "game/level/ClickFeedback.h"
#include "game/level/LevelBehaviour.h"
#include "game/level/LevelClass.h"
#include "game/level/LevelController.h"
#include "game/level/VideoPanel.h"

namespace brimble {

namespace {
const char* const kLocked = "？？？";  // full-width, as the Chinese and English texts both show it
}

//-----------------------------------------------------------------------------
// HintUI
//-----------------------------------------------------------------------------
HintClass* HintUI::hint() const {
  LevelController* lc = GoManager::GetController<LevelController>();
  if (!lc || levelId_ < 0 || levelId_ >= static_cast<int>(lc->levelDataList.size())) return nullptr;
  return &lc->levelDataList[static_cast<size_t>(levelId_)].hints.at(static_cast<size_t>(hintId_));
}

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
  if (h->UnLock()) {
    if (HintPanel* p = UIManager::GetPanel<HintPanel>()) p->UpdateInfo();
  } else if (VideoPanel* v = UIManager::GetPanel<VideoPanel>()) {
    v->Show(VideoType::Key, nullptr);
  }
}

//-----------------------------------------------------------------------------
// HintPanel
//-----------------------------------------------------------------------------
void HintPanel::Awake() {
  UIPanel::Awake();
  SceneObject* o = Object();
  blackImg = o->FindComponent<Image>("Black");
  hintbackImg = o->FindComponent<Image>("HintBack");
  hinttitleImg = o->FindComponent<Image>("HintBack/HintTitle");
  closebtnImg = o->FindComponent<Image>("HintBack/CloseBtn");
  closebtnBtn = o->FindComponent<Button>("HintBack/CloseBtn");
  if (Button* b = closebtnBtn.get()) b->onClick.AddListener([this] { OnCloseBtnClick(); });
  hintuis.clear();
  for (HintUI* h : o->GetComponentsInChildren<HintUI>(true)) hintuis.emplace_back(h);
}

void HintPanel::Show(LevelBehaviour* _level) {
  level = _level;
  UIPanel::Show();
  UpdateInfo();
}

void HintPanel::UpdateInfo() {
  LevelBehaviour* l = level.get();
  if (!l) return;
  LevelClass& record = l->LevelClass();
  const size_t rows = std::min(hintuis.size(), record.hints.size());
  for (size_t i = 0; i < rows; ++i)
    if (HintUI* h = hintuis[i].get()) h->UpdateInfo(record, static_cast<int>(i));
}

void HintPanel::LHide() {
  UIPanel::LHide();
  if (LevelBehaviour* l = level.get()) l->ShowGameScene();
}

void HintPanel::OnCloseBtnClick() {
  Hide();
  VibratorManager::Trigger(1);
  SFXManager::Play(0);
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
const TypeRegistration<HintPanel> reg("HintPanel", [](auto&) {});
}  // namespace

}  // namespace brimble
