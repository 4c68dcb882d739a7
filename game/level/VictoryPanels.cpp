// The two victory panels.
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/economy/ShopManager.h"
#include "game/framework/GoManager.h"
#include "game/framework/StringClass.h"
#include "game/framework/UIManager.h"
#include "game/level/ClickFeedback.h"
#include "game/level/LevelController.h"
#include "game/level/StartPanel.h"
#include "game/level/VictoryMan.h"
#include "game/level/VictoryPanel.h"
#include "game/services/AdsController.h"

namespace brimble {
//-----------------------------------------------------------------------------
// VictoryMan
//-----------------------------------------------------------------------------
void VictoryMan::Awake() {
  UIPanel::Awake();
  SceneObject* man = Object()->Find("Man");
  manImg = man ? man->GetComponent<Image>() : nullptr;
  effect = man && man->ChildCount() > 0 ? man->Child(0) : nullptr;
  // Read once, before StandOnCard can overwrite the anchors, so LShow can put the man back on the
  // level's anchor each time.
  if (Image* m = manImg.get()) levelAnchor_ = m->Rect()->AnchorMin();
}

void VictoryMan::LShow() {
  UIPanel::LShow();
  if (SceneObject* e = effect.get()) e->SetActive(false);
  if (Image* m = manImg.get()) {
    UiRect* r = m->Rect();
    // A slide still running from an earlier show would go on writing the position and fight the
    // placement below.
    Tween::Kill(r);
    r->SetBothAnchors(levelAnchor_);
    r->SetAnchoredPosition({-200, -400});
    if (SceneObject* e = effect.get()) e->SetActive(true);
    // From (-200, -400) to (116.5, -166), a move of 316.5 across and 234 up in half a second.
    Tween::AnchorPos(r, {116.5f, -166}, 0.5f);
  }
}

// Moves the man from the level's anchor to the card's without a visible jump. It does nothing
// unless the man is already showing, so his panel has to be shown first.
void VictoryMan::StandOnCard() {
  Image* m = manImg.get();
  if (!m || !ShowIng()) return;
  UiRect* r = m->Rect();
  Tween::Kill(r);
  // The anchored position is measured from the anchors, so changing them alone would shift the man
  // on screen. The world position is taken first and restored afterwards, and the slide then
  // starts from where he stood.
  const Vec3 at = r->WorldPosition();
  r->SetBothAnchors(cardAnchor);
  r->SetWorldPosition(at);
  // The offsets match those in LShow, but they now count from cardAnchor, so he ends at a
  // different place on screen.
  Tween::AnchorPos(r, {116.5f, -166}, 0.35f);
}

void VictoryMan::LHide() {
  UIPanel::LHide();
  if (SceneObject* e = effect.get()) e->SetActive(false);
}

//-----------------------------------------------------------------------------
// VictoryPanel
//-----------------------------------------------------------------------------
void VictoryPanel::Awake() {
  UIPanel::Awake();
  SceneObject* o = Object();
  victoryhandImg = o->FindComponent<Image>("VictoryHand");
  victorytextText = o->FindComponent<Text>("VictoryText");
  homebtnImg = o->FindComponent<Image>("HomeBtn");
  homebtnBtn = o->FindComponent<Button>("HomeBtn");
  skinbtnImg = o->FindComponent<Image>("SkinBtn");
  skinbtnBtn = o->FindComponent<Button>("SkinBtn");
  nextbtnImg = o->FindComponent<Image>("NextBtn");
  nextbtnBtn = o->FindComponent<Button>("NextBtn");
  if (Button* b = homebtnBtn.get()) b->onClick.AddListener([this] { OnHomeBtnBtnClick(); });
  if (Button* b = skinbtnBtn.get()) b->onClick.AddListener([this] { OnSkinBtnBtnClick(); });
  if (Button* b = nextbtnBtn.get()) b->onClick.AddListener([this] { OnNextBtnBtnClick(); });
  // The resting place before any tween moves the hand; each LShow starts the swing from here.
  if (Image* h = victoryhandImg.get()) victoryInitPos = h->Object()->WorldPosition();
}

void VictoryPanel::LShow() {
  UIPanel::LShow();
  if (Image* h = victoryhandImg.get()) {
    SceneObject* hand = h->Object();
    UiRect* r = h->Rect();
    // A show while the last swing still runs starts over cleanly.
    Tween::Kill(hand);
    tween.Kill();
    hand->SetWorldPosition(victoryInitPos);
    hand->SetLocalEuler({0, 0, -75});
    Tween::AnchorPos(r, {0, 0}, 0.5f);
    // The completion runs half a second later, so it holds a Ref and skips the bob if the
    // rectangle is gone by then.
    Ref<UiRect> rr(r);
    // The turn from -75 degrees to upright takes as long as the slide, so the bob starts from y 0.
    // It runs to 50 in one second and back in the next, without end, and is kept in tween so that
    // it can be stopped.
    Tween::LocalRotate(hand, {0, 0, 0}, 0.5f).OnComplete([this, rr] {
      if (UiRect* x = rr.get())
        tween = Tween::AnchorPosY(x, 50, 1).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::Linear);
    });
  }
  if (Text* t = victorytextText.get())
    t->SetText(StringClass::Level(GoManager::GetController<LevelController>()->CurrentLevelId(),
                                  StringClass::kVictory));
  if (VictoryMan* man = UIManager::GetPanel<VictoryMan>()) man->StandOnCard();
  AdsController::ShowNative();
  // The card and everything on it grow into place over the dimmed screen (the panel's own
  // image), so the panel arrives instead of blinking on.
  UIToScale({0.6f, 0.6f, 1}, Object()->Name());
  // Growth from 0.6 to full size ends after 0.25 s, halfway through the hand's swing.
  UIToScaleTween({1, 1, 1}, 0.25f, Object()->Name());
}

void VictoryPanel::LHide() {
  UIPanel::LHide();
  AdsController::HideNative();
  // The bob loops forever and would not end by itself.
  tween.Kill();
  UIManager::HidePanel<VictoryMan>();
}

void VictoryPanel::OnHomeBtnBtnClick() {
  Hide();
  UIManager::ShowPanel<StartPanel>();
  ClickFeedback();
}

void VictoryPanel::OnSkinBtnBtnClick() {
  Hide();
  // The shop may call back much later; the Ref lets the callback find out whether this panel still
  // exists before showing it again.
  Ref<VictoryPanel> self(this);
  if (ShopManager* shop = ShopManager::Instance.get())
    shop->ShowShopPanel([self] {
      if (VictoryPanel* p = self.get()) p->Show();
    });
  ClickFeedback();
  if (SceneObject* r = red.get()) r->SetActive(false);
}

void VictoryPanel::OnNextBtnBtnClick() {
  // The panel stays up when the controller reports that it could not show a next level; the click
  // feedback plays either way.
  if (GoManager::GetController<LevelController>()->ShowNextLevel()) Hide();
  ClickFeedback();
}

namespace {
// StandOnCard takes its target anchor from this field, which is registered by name so that it can
// be set from outside the code.
const TypeRegistration<VictoryMan> regMan(
    "VictoryMan", [](auto& t) { t.Field("cardAnchor", &VictoryMan::cardAnchor); });
const TypeRegistration<VictoryPanel> reg("VictoryPanel",
                                         [](auto& t) { t.Field("red", &VictoryPanel::red); });
}  // namespace

}  // namespace brimble
