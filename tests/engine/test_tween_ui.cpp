// UI tweens: anchored positions, colours, alphas and fill amounts, and the victory hand's
// swing-in followed by an endless bob that a hide kills.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "tests/engine/tween_reset.h"

namespace brimble {
namespace {

class TweenUiTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  static void Reset() { test::ResetTweens(); }
  static void Frames(int n, float dt) {
    for (int i = 0; i < n; ++i) Scene::Get().Frame(dt);
  }
  // A UI element under a canvas-like parent with a size, so anchors have something to measure.
  UiRect* MakeRect(const char* name, Vec2 pos) {
    if (!root_) {
      root_ = Scene::Get().CreateObject("Root");
      root_->AddComponent<UiRect>()->SetSizeDelta({1080, 1920});
    }
    SceneObject* o = Scene::Get().CreateObject(name, root_);
    auto* r = o->AddComponent<UiRect>();
    r->SetSizeDelta({100, 100});
    r->SetAnchoredPosition(pos);
    return r;
  }
  SceneObject* root_ = nullptr;
};

TEST_F(TweenUiTest, AnchoredPositionTweensMoveTheRectAndOneAxisLeavesTheOther) {
  UiRect* r = MakeRect("Hand", {-200, -400});
  Tween::AnchorPos(r, {116.5f, -166}, 0.5f).SetEase(Ease::Linear);
  Frames(1, 0.25f);
  EXPECT_NEAR(r->AnchoredPosition().x, -41.75f, 1e-3f);
  EXPECT_NEAR(r->AnchoredPosition().y, -283, 1e-3f);
  Frames(1, 0.25f);
  EXPECT_NEAR(r->AnchoredPosition().x, 116.5f, 1e-3f);
  EXPECT_NEAR(r->Object()->WorldPosition().x, 1.165f, 1e-4f);  // 100 UI units per world unit

  // A jump: y rises while x slides, each tween owning its axis; scale squashes alongside.
  UiRect* j = MakeRect("Jump", {0, 0});
  Tween::AnchorPosY(j, 80, 0.3f).SetEase(Ease::OutQuad);
  Tween::AnchorPosX(j, 50, 0.3f).SetEase(Ease::Linear);
  Tween::Scale(j->Object(), {0.8f, 1.15f, 1}, 0.3f);
  Frames(3, 0.1f);
  Frames(1, 0.1f);  // 0.1f steps sum just under 0.3
  EXPECT_NEAR(j->AnchoredPosition().y, 80, 1e-3f);
  EXPECT_NEAR(j->AnchoredPosition().x, 50, 1e-3f);
  EXPECT_NEAR(j->LocalScale().y, 1.15f, 1e-5f);
}

TEST_F(TweenUiTest, ColourFadeAndFillAmount) {
  SceneObject* o = Scene::Get().CreateObject("Pic");
  auto* img = o->AddComponent<Image>();
  img->SetColor({1, 0, 0, 1});
  Tween::Color(img, {0, 0, 1, 0.5f}, 1.f).SetEase(Ease::Linear);
  Frames(2, 0.25f);
  EXPECT_EQ(img->GetColor(), (Color{0.5f, 0, 0.5f, 0.75f}));
  Frames(2, 0.25f);
  EXPECT_EQ(img->GetColor(), (Color{0, 0, 1, 0.5f}));

  // Fade changes alpha alone, so a tint made meanwhile survives.
  SceneObject* t = Scene::Get().CreateObject("Label");
  auto* text = t->AddComponent<Text>();
  text->SetColor({0.2f, 0.4f, 0.6f, 1});
  Tween::Fade(text, 0, 0.5f).SetEase(Ease::Linear);
  Frames(1, 0.25f);
  text->SetColor({1, 1, 0, text->GetColor().a});
  Frames(1, 0.25f);
  EXPECT_EQ(text->GetColor(), (Color{1, 1, 0, 0}));

  // An overshooting ease past a full fill stays within the image's 0..1.
  img->SetFillAmount(0);
  float highest = 0;
  Tween::FillAmount(img, 1, 1.f).SetEase(Ease::OutBack);
  for (int i = 0; i < 10; ++i) {
    Frames(1, 0.1f);
    highest = std::max(highest, img->GetFillAmount());
  }
  Frames(1, 0.1f);
  EXPECT_EQ(highest, 1.f);
  EXPECT_EQ(img->GetFillAmount(), 1.f);
}

TEST_F(TweenUiTest, PanelTweensOnRealTimeFinishWhileTheGameIsPaused) {
  SceneObject* o = Scene::Get().CreateObject("Panel");
  auto* img = o->AddComponent<Image>();
  Time::timeScale = 0;
  Tween::Color(img, {0, 0, 0, 0}, 0.3f).SetUnscaled();
  Tween::Scale(o, 0.f, 0.3f).SetUnscaled();
  Frames(4, 0.1f);
  EXPECT_EQ(img->GetColor(), (Color{0, 0, 0, 0}));
  EXPECT_EQ(o->LocalScale(), Vec3(0, 0, 0));
}

TEST_F(TweenUiTest, SwingInThenEndlessBobUntilAHideKillsIt) {
  UiRect* hand = MakeRect("VictoryHand", {-300, -300});
  SceneObject* h = hand->Object();
  h->SetLocalEuler({0, 0, -75});
  TweenHandle bob;
  Tween::AnchorPos(hand, {0, 0}, 0.5f);
  Tween::LocalRotate(h, {0, 0, 0}, 0.5f).OnComplete([&] {
    bob = Tween::AnchorPosY(hand, 50, 1).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::Linear);
  });
  Frames(2, 0.25f);
  EXPECT_EQ(h->LocalEuler(), Vec3(0, 0, 0));
  EXPECT_EQ(hand->AnchoredPosition(), (Vec2{0, 0}));
  ASSERT_TRUE(bob.IsActive());
  Frames(2, 0.25f);
  EXPECT_NEAR(hand->AnchoredPosition().y, 25, 1e-3f);
  Frames(4, 0.25f);  // 1.5 s into the bob: on the way back down
  EXPECT_NEAR(hand->AnchoredPosition().y, 25, 1e-3f);
  // Hide: the panel goes inactive and kills its long-lived tween.
  h->Parent()->SetActive(false);
  bob.Kill();
  const Vec2 at = hand->AnchoredPosition();
  Frames(8, 0.25f);
  EXPECT_EQ(hand->AnchoredPosition(), at);
  EXPECT_FALSE(bob.IsActive());
}

}  // namespace
}  // namespace brimble
