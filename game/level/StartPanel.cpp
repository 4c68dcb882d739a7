// The start screen.
#include "game/level/StartPanel.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/economy/ShopManager.h"
#include "game/framework/GoManager.h"
#include "game/framework/UIManager.h"
#include "game/level/ClickFeedback.h"
#include "game/level/LevelController.h"
#include "game/level/LevelSelectPanel.h"
#include "game/level/VideoPanel.h"
#include "game/services/AdsController.h"

namespace brimble {
// Resolves the child widgets by name, then attaches a listener to each button that was found. The
// key button is not wired here: its handler is exposed by name in the registration below.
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
  if (Button* b = settingbtnBtn.get()) b->onClick.AddListener([this] { OnSettingBtnBtnClick(); });
  if (Button* b = levelbtnBtn.get()) b->onClick.AddListener([this] { OnLevelBtnBtnClick(); });
  if (Button* b = skinbtnBtn.get()) b->onClick.AddListener([this] { OnSkinBtnBtnClick(); });
  if (Button* b = qstartbtnBtn.get()) b->onClick.AddListener([this] { OnQStartBtnBtnClick(); });
}

// The timer starts at 0, so the first frame with a positive delta already checks for a video;
// after that the check repeats about every 3 seconds, and the button can lag behind availability
// by that long.
void StartPanel::Update() {
  timer -= Time::deltaTime;
  if (timer < 0) {
    if (Button* b = keyButton.get()) b->SetInteractable(AdsController::IsVideoAvailable());
    timer = 3;
  }
}

void StartPanel::OnSettingBtnBtnClick() {
  SceneObject* sound = soundButton.get();
  SceneObject* vibrate = vibrateButton.get();
  SceneObject* rate = rateButton.get();
  // Decided by the scale reached so far, so a click during the tween turns it round.
  const float to = sound && sound->LocalScale().x < 0.1f ? 1.f : 0.f;
  // The sound switch's scale decides for all three, which keeps them moving together: at 0.05 they
  // grow to 1, at 0.4 they shrink to 0. Without a sound switch the target is 0.
  for (SceneObject* s : {sound, vibrate, rate})
    if (s) {
      Tween::Kill(s);  // a turn-round replaces the tween on its way, never fights it
      Tween::Scale(s, Vec3{to, to, to}, 0.3f);
    }
  ClickFeedback();
}

void StartPanel::OnLevelBtnBtnClick() {
  Hide();
  UIManager::ShowPanel<LevelSelectPanel>();
  ClickFeedback();
}

void StartPanel::OnSkinBtnBtnClick() {
  Hide();
  if (SceneObject* r = skinRed.get()) r->SetActive(false);
  // The callback holds a handle instead of a raw pointer and tests it when it runs, so an emptied
  // handle means the panel is simply not shown again.
  Ref<StartPanel> self(this);
  if (ShopManager* shop = ShopManager::Instance.get())
    shop->ShowShopPanel([self] {
      if (StartPanel* p = self.get()) p->Show();
    });
  ClickFeedback();
}

void StartPanel::OnKeyBtnClick() {
  if (VideoPanel* v = UIManager::GetPanel<VideoPanel>()) v->Show(VideoType::Key, nullptr);
  ClickFeedback();
}

void StartPanel::OnQStartBtnBtnClick() {
  // The start screen goes away only when QuickStart reports success; otherwise it stays up for
  // another choice.
  if (GoManager::GetController<LevelController>()->QuickStart()) Hide();
  ClickFeedback();
}

namespace {
// Only references that Awake does not look up by name are registered, together with the key
// button's click handler.
const TypeRegistration<StartPanel> reg("StartPanel", [](auto& t) {
  t.Field("soundButton", &StartPanel::soundButton)
      .Field("vibrateButton", &StartPanel::vibrateButton)
      .Field("rateButton", &StartPanel::rateButton)
      .Field("skinRed", &StartPanel::skinRed)
      .Field("keyButton", &StartPanel::keyButton)
      .Method("OnKeyBtnClick", &StartPanel::OnKeyBtnClick);
});
}  // namespace

}  // namespace brimble
