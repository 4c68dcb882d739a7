// The start screen.
#include "game/level/StartPanel.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/framework/GoManager.h"
#include "game/framework/UIManager.h"
#include "game/level/ClickFeedback.h"
#include "game/level/LevelController.h"
#include "game/level/LevelSelectPanel.h"
#include "game/services/AdsController.h"

namespace brimble {
void StartPanel::Awake() {
  UIPanel::Awake();
  SceneObject* o = Object();
  settingbtnImg = o->FindComponent<Image>("SettingBtn");
  settingbtnBtn = o->FindComponent<Button>("SettingBtn");
  titleImg = o->FindComponent<Image>("Title");
  levelbtnImg = o->FindComponent<Image>("LevelBtn");
  levelbtnBtn = o->FindComponent<Button>("LevelBtn");
  skinbtnImg = o->FindComponent<Image>("SkinBtn");
  skinbtnBtn = o->FindComponent<Button>("SkinBtn");
  qstartbtnImg = o->FindComponent<Image>("QStartBtn");
  qstartbtnBtn = o->FindComponent<Button>("QStartBtn");
  if (Button* b = levelbtnBtn.get()) b->onClick.AddListener([this] { OnLevelBtnBtnClick(); });
  if (Button* b = qstartbtnBtn.get()) b->onClick.AddListener([this] { OnQStartBtnBtnClick(); });
}

void StartPanel::Update() {
  timer -= Time::deltaTime;
  if (timer < 0) {
    if (Button* b = keyButton.get()) b->SetInteractable(AdsController::IsVideoAvailable());
    timer = 3;
  }
}

void StartPanel::OnLevelBtnBtnClick() {
  Hide();
  UIManager::ShowPanel<LevelSelectPanel>();
  ClickFeedback();
}

void StartPanel::OnQStartBtnBtnClick() {
  Hide();
  GoManager::GetController<LevelController>()->QuickStart();
  ClickFeedback();
}

namespace {
const TypeRegistration<StartPanel> reg("StartPanel", [](auto& t) {
  t.Field("soundButton", &StartPanel::soundButton)
      .Field("vibrateButton", &StartPanel::vibrateButton)
      .Field("skinRed", &StartPanel::skinRed)
      .Field("keyButton", &StartPanel::keyButton);
});
}  // namespace

}  // namespace brimble
