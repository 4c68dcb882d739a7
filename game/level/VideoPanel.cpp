// The video offer.
#include "game/level/VideoPanel.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/CoinPool.h"
#include "game/framework/GoManager.h"
#include "game/framework/StringClass.h"
#include "game/framework/UIManager.h"
#include "game/level/ClickFeedback.h"
#include "game/level/LevelBehaviour.h"
#include "game/level/LevelController.h"
#include "game/services/AdsController.h"
#include "game/services/EventLog.h"

namespace brimble {

namespace {
// The offer texts carry one placeholder, "{0}", where the line breaks.
std::string WithLineBreak(std::string text) {
  // Replaces the first placeholder only, and 3 is its length: "Skip?{0}Watch" becomes "Skip?" and
  // "Watch" on two lines. Text without one comes back unchanged.
  if (const size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, "\n");
  return text;
}
}  // namespace

void VideoPanel::Awake() {
  UIPanel::Awake();
  SceneObject* o = Object();
  blackImg = o->FindComponent<Image>("Black");
  backImg = o->FindComponent<Image>("Back");
  closebtnImg = o->FindComponent<Image>("Back/CloseBtn");
  closebtnBtn = o->FindComponent<Button>("Back/CloseBtn");
  nobtnImg = o->FindComponent<Image>("Back/NoBtn");
  nobtnBtn = o->FindComponent<Button>("Back/NoBtn");
  notextText = o->FindComponent<Text>("Back/NoBtn/NoText");
  videobtnImg = o->FindComponent<Image>("Back/VideoBtn");
  videobtnBtn = o->FindComponent<Button>("Back/VideoBtn");
  videotextText = o->FindComponent<Text>("Back/VideoBtn/VideoText");
  videoiconImg = o->FindComponent<Image>("Back/VideoIcon");
  imageImg = o->FindComponent<Image>("Back/VideoIcon/Image");
  messagetextText = o->FindComponent<Text>("Back/MessageText");
  if (Button* b = closebtnBtn.get()) b->onClick.AddListener([this] { OnCloseBtnClick(); });
  if (Button* b = nobtnBtn.get()) b->onClick.AddListener([this] { OnCloseBtnClick(); });
  if (Button* b = videobtnBtn.get()) b->onClick.AddListener([this] { OnVideoBtnClick(); });
  // The button captions are the same for both offers and are set once here; the message depends on
  // the offer, so Show sets it.
  if (Text* t = videotextText.get()) t->SetText(StringClass::UI(2));
  if (Text* t = notextText.get()) t->SetText(StringClass::UI(1));
}

void VideoPanel::Show(VideoType _videoType, LevelBehaviour* _level) {
  UIPanel::Show();
  // Both values are stored before the early return below, because OnVideoBtnClick picks the reward
  // by type and LHide needs the level even when there is no message text.
  videoType = _videoType;
  level = _level;
  Text* m = messagetextText.get();
  if (!m) return;
  if (videoType == VideoType::Skip)
    m->SetText(WithLineBreak(StringClass::UI(0)));
  else if (videoType == VideoType::Key)
    m->SetText(WithLineBreak(StringClass::UI(3)));
}

void VideoPanel::Update() {
  timer -= Time::deltaTime;
  // The timer starts at 0, so the first frame with a positive frame time checks at once; later
  // checks come about every 3 s.
  if (timer < 0) {
    // This reads the flag that AdsController polls every 6 s, so the buttons can trail the SDK's
    // answer by roughly 6 + 3 = 9 s.
    const bool a = AdsController::IsVideoAvailable();
    for (Button* b : {videoIconBtn.get(), videobtnBtn.get()})
      if (b) b->SetInteractable(a);
    timer = 3;
  }
}

void VideoPanel::LHide() {
  UIPanel::LHide();
  // Done on hiding rather than in the click handlers, so closing, declining and a finished video
  // all bring the game scene back.
  if (LevelBehaviour* l = level.get()) l->ShowGameScene();
}

void VideoPanel::OnCloseBtnClick() {
  SFXManager::Play(0);
  Hide();
}

void VideoPanel::OnVideoBtnClick() {
  ClickFeedback();
  // AdsController keeps the action after running it, so it can outlive this panel; a Ref turns a
  // late call into a no-op. The offer stays on screen until the action runs.
  Ref<VideoPanel> self(this);
  if (videoType == VideoType::Key) {
    AdsController::ShowVideo([self] {
      VideoPanel* p = self.get();
      if (!p) return;
      p->Hide();
      if (CoinPool* pool = UIManager::GetPanel<CoinPool>())
        pool->Show(p->Object()->WorldPosition(), 1, nullptr);
    });
  } else if (videoType == VideoType::Skip) {
    AdsController::ShowVideo([self] {
      VideoPanel* p = self.get();
      if (!p) return;
      // Hiding first brings the level's game scene back before LevelComplete runs on it.
      p->Hide();
      LevelController* lc = GoManager::GetController<LevelController>();
      // Logged ahead of LevelComplete, so the number is that of the level being skipped.
      EventLog::LevelSkipLogEvent(std::to_string(lc->CurrentLevelNumber()));
      if (LevelBehaviour* l = lc->currentLevel.get()) {
        // Raised only around this call, so code that runs inside LevelComplete can tell a skip
        // from a solved level.
        LevelController::skipping = true;
        l->LevelComplete();
        LevelController::skipping = false;
      }
    });
  }
}

namespace {
// Awake neither looks up videoIconBtn nor gives it a listener, so the field and the click handler
// are both registered by name for binding from outside.
const TypeRegistration<VideoPanel> reg("VideoPanel", [](auto& t) {
  t.Field("videoIconBtn", &VideoPanel::videoIconBtn)
      .Method("OnVideoBtnClick", &VideoPanel::OnVideoBtnClick);
});
}  // namespace

}  // namespace brimble
