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
namespace {
template <class T>
T* ChildComponent(SceneObject* root, const char* name) {
  SceneObject* o = root->Find(name);
  return o ? o->GetComponent<T>() : nullptr;
}
}  // namespace

void StartPanel::Awake() {
  UIPanel::Awake();
  SceneObject* o = Object();
  settingbtnImg = ChildComponent<Image>(o, "SettingBtn");
  settingbtnBtn = ChildComponent<Button>(o, "SettingBtn");
  titleImg = ChildComponent<Image>(o, "Title");
  levelbtnImg = ChildComponent<Image>(o, "LevelBtn");
  levelbtnBtn = ChildComponent<Button>(o, "LevelBtn");
  skinbtnImg = ChildComponent<Image>(o, "SkinBtn");
  skinbtnBtn = ChildComponent<Button>(o, "SkinBtn");
  qstartbtnImg = ChildComponent<Image>(o, "QStartBtn");
  qstartbtnBtn = ChildComponent<Button>(o, "QStartBtn");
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
  t.template Base<UIPanel>()
      .Field("soundButton", &StartPanel::soundButton)
      .Field("vibrateButton", &StartPanel::vibrateButton)
      .Field("skinRed", &StartPanel::skinRed)
      .Field("keyButton", &StartPanel::keyButton);
});
}  // namespace

}  // namespace brimble
