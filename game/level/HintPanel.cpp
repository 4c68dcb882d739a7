// The hint panel.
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

// Fills the hint rows from one level's progress record. Awake finds the widgets by path and
// collects the rows, and Show stores the level first, since UpdateInfo returns at once without
// one. A row that sells its hint calls UpdateInfo again.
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
  // The smaller count bounds the loop: three rows over a record's two hints fill two, and the
  // third keeps what it showed.
  const size_t rows = std::min(hintuis.size(), record.hints.size());
  for (size_t i = 0; i < rows; ++i)
    if (HintUI* h = hintuis[i].get()) h->UpdateInfo(record, static_cast<int>(i));
}

void HintPanel::LHide() {
  UIPanel::LHide();
  // The level is tested because it may be destroyed while the panel is open, or unset if the panel
  // was opened without one.
  if (LevelBehaviour* l = level.get()) l->ShowGameScene();
}

void HintPanel::OnCloseBtnClick() {
  Hide();
  VibratorManager::Trigger(1);
  SFXManager::Play(0);
}

namespace {
const TypeRegistration<HintPanel> reg("HintPanel", [](auto&) {});
}  // namespace

}  // namespace brimble
