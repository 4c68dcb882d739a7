// The in-level HUD.
#include "game/level/LevelUIPanel.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/CoinManager.h"
#include "game/framework/GameController.h"
#include "game/framework/StringClass.h"
#include "game/framework/UIManager.h"
#include "game/level/ClickFeedback.h"
#include "game/level/HintPanel.h"
#include "game/level/LevelBehaviour.h"
#include "game/level/VideoPanel.h"
#include "game/services/AdsController.h"

namespace brimble {
// Connects a level's HUD controls to the running level, the key balance and the video offers.
// Awake finds the controls by child name and attaches the handlers, tolerating absent ones;
// UpdateInfo then supplies the level on which the handlers act. Hint, skip and key offers hide the
// game scene before their panel opens. Update polls video availability.
void LevelUIPanel::Awake() {
  SceneObject* o = Object();
  backbtnImg = o->FindComponent<Image>("BackBtn");
  backbtnBtn = o->FindComponent<Button>("BackBtn");
  leveltextText = o->FindComponent<Text>("LevelText");
  keyImg = o->FindComponent<Image>("Key");
  keycountText = o->FindComponent<Text>("KeyCount");
  hintImg = o->FindComponent<Image>("Hint");
  hintBtn = o->FindComponent<Button>("Hint");
  skipBtn = o->FindComponent<Button>("SkipBtn");
  if (Button* b = backbtnBtn.get()) b->onClick.AddListener([this] { OnBackBtnBtnClick(); });
  if (Button* b = skipBtn.get()) b->onClick.AddListener([this] { OnSkipBtnClick(); });
  if (Button* b = hintBtn.get()) b->onClick.AddListener([this] { OnHintBtnClick(); });
  // The callback captures this panel, so the binding, keyed by the same pointer, must be cleared
  // before the panel goes away.
  if (keycountText.get()) CoinManager::BindEvent(this, [this](int coin) { UpdateKey(coin); });
}

void LevelUIPanel::UpdateInfo(LevelBehaviour* level, int levelNumber) {
  levelBehaviour = level;
  if (Text* t = leveltextText.get())
    t->SetText(StringClass::UI(7) + " " + std::to_string(levelNumber));
}

void LevelUIPanel::UpdateKey(int coin) {
  if (Text* t = keycountText.get()) t->SetText(std::to_string(coin));
}

void LevelUIPanel::Update() {
  // The timer starts at 0, so the first frame with a positive delta already checks; later checks
  // wait 3 seconds.
  timer -= Time::deltaTime;
  if (timer < 0) {
    const bool a = AdsController::IsVideoAvailable();
    for (Button* b : {skipBtn.get(), videoButton.get(), keyButton.get()})
      if (b) b->SetInteractable(a);
    timer = 3;
  }
}

void LevelUIPanel::OnDisable() {
  CoinManager::ClearBind(this);
}
void LevelUIPanel::OnDestroy() {
  CoinManager::ClearBind(this);
}

void LevelUIPanel::OnBackBtnBtnClick() {
  if (!GameController::gaming) return;
  ClickFeedback();
  if (LevelBehaviour* l = levelBehaviour.get()) l->LevelBack();
}

void LevelUIPanel::OnHintBtnClick() {
  if (!GameController::gaming) return;
  ClickFeedback();
  LevelBehaviour* l = levelBehaviour.get();
  if (!l) return;
  // The scene is hidden before the hint panel is looked up.
  l->HideGameScene();
  if (HintPanel* h = UIManager::GetPanel<HintPanel>()) {
    // The panel gets its level before it is shown and refreshed. The qualified call runs the base
    // class's Show, not one declared by HintPanel.
    h->level = l;
    h->UIPanel::Show();
    h->UpdateInfo();
  }
}

void LevelUIPanel::OnSkipBtnClick() {
  if (!GameController::gaming) return;
  ClickFeedback();
  LevelBehaviour* l = levelBehaviour.get();
  if (!l) return;
  l->HideGameScene();
  if (VideoPanel* v = UIManager::GetPanel<VideoPanel>()) v->Show(VideoType::Skip, l);
}

// Works without a running level too: there is then no scene to hide, and the key offer receives a
// null level. Awake adds no listener for this handler; it is registered by name below.
void LevelUIPanel::OnVideoBtnClick() {
  ClickFeedback();
  LevelBehaviour* l = levelBehaviour.get();
  if (l) l->HideGameScene();
  if (VideoPanel* v = UIManager::GetPanel<VideoPanel>()) v->Show(VideoType::Key, l);
}

namespace {
const TypeRegistration<LevelUIPanel> reg("LevelUIPanel", [](auto& t) {
  t.Field("videoButton", &LevelUIPanel::videoButton)
      .Field("keyButton", &LevelUIPanel::keyButton)
      .Method("OnBackBtnBtnClick", &LevelUIPanel::OnBackBtnBtnClick)
      .Method("OnVideoBtnClick", &LevelUIPanel::OnVideoBtnClick);
});
}  // namespace

}  // namespace brimble
