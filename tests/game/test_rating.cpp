// The rating box: where each rating sends the player (store page or an encoded feedback mail),
// the box's buttons and stars, one shared overlay canvas for every box, the hide animation ending
// in Die, and the rate button of the start screen in both languages.
#include "engine/anim/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "game/services/RateBoxUI.h"
#include "game/services/RateManager.h"
#include "tests/game/test_framework_fixture.h"
#include "tests/read_all.h"

namespace brimble::testing {
namespace {

class RatingTest : public GameWorld {
 protected:
  void SetUp() override {
    GameWorld::SetUp();
    LoadText(test::ReadAll(BRIMBLE_FIXTURES_DIR "/services/Rating.xml"), "Rating.xml");
    Frames(1);
    manager = RateManager::instance.get();
    ASSERT_NE(manager, nullptr);
  }

  std::vector<RateBoxUI*> Boxes() const {
    SceneObject* canvas = manager->canvasT.get();
    return canvas ? canvas->GetComponentsInChildren<RateBoxUI>() : std::vector<RateBoxUI*>{};
  }
  RateBoxUI* OpenBox() {
    RateManager::Show();
    Frames(1);
    auto boxes = Boxes();
    return boxes.empty() ? nullptr : boxes.back();
  }
  // Undoes the percent-encoding of a mail link's value.
  static std::string Decode(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
      if (s[i] == '%' && i + 2 < s.size()) {
        out += static_cast<char>(std::stoi(std::string(s.substr(i + 1, 2)), nullptr, 16));
        i += 2;
      } else {
        out += s[i];
      }
    }
    return out;
  }
  static std::string Query(const std::string& url, const std::string& name) {
    const size_t at = url.find(name + "=");
    if (at == std::string::npos) return "<no " + name + ">";
    const size_t from = at + name.size() + 1, to = url.find('&', from);
    return url.substr(from, to == std::string::npos ? std::string::npos : to - from);
  }

  RateManager* manager = nullptr;
};

TEST_F(RatingTest, HighRatingsOpenTheStorePageAndLowOnesAnEncodedFeedbackMail) {
  struct Case {
    int rating;
    bool includeGivenRating;
    const char* subject;
    const char* expect;  // the whole address, or the decoded subject for mail links
  } cases[] = {
      {5, true, "Game feedback", "appstream://org.brimble.Brimble"},
      {4, false, "Game feedback", "appstream://org.brimble.Brimble"},
      {3, false, "Game feedback", "Game feedback"},
      {2, true, "Game feedback", "Game feedback [2 Stars]"},
      {1, true, "C++ & you: 100%", "C++ & you: 100% [1 Stars]"},
      {2, false, "反馈 意见", "反馈 意见"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rating);
    manager->includeGivenRating = c.includeGivenRating;
    manager->subject = c.subject;
    Device::ClearOpenedURLs();
    RateManager::Rate(c.rating);
    ASSERT_EQ(Device::OpenedURLs().size(), 1u);
    const std::string& url = Device::OpenedURLs()[0];
    if (c.rating >= 4) {
      EXPECT_EQ(url, c.expect);
      continue;
    }
    EXPECT_EQ(url.rfind("mailto:team@example.org?subject=", 0), 0u) << url;
    EXPECT_EQ(url.find('+'), std::string::npos) << url;  // a "+" would read as a plus sign
    EXPECT_EQ(url.find(' '), std::string::npos) << url;
    EXPECT_EQ(Decode(Query(url, "subject")), c.expect);
    EXPECT_EQ(Query(url, "body"), "Dear%20team%2C%20my%20rating");
  }
}

TEST_F(RatingTest, TheThresholdIsTheManagersAndWithoutAManagerNothingOpens) {
  manager->minRatingToPublish = 2;
  RateManager::Rate(2);
  RateManager::Rate(1);
  ASSERT_EQ(Device::OpenedURLs().size(), 2u);
  EXPECT_EQ(Device::OpenedURLs()[0], "appstream://org.brimble.Brimble");
  EXPECT_EQ(Device::OpenedURLs()[1].rfind("mailto:", 0), 0u);

  Scene::Get().Destroy(manager->Object());
  Frames(1);
  Device::ClearOpenedURLs();
  RateManager::Show();
  RateManager::Rate(5);
  Frames(1);
  EXPECT_TRUE(Device::OpenedURLs().empty());
  EXPECT_EQ(Scene::Get().Find("RateBox"), nullptr);
}

TEST_F(RatingTest, EmptyCaptionsHideTheirButtons) {
  struct Case {
    const char* later;
    const char* optOut;
  } cases[] = {{"Later", "Never"}, {"", "Never"}, {"Later", ""}, {"", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("later '") + c.later + "', opt-out '" + c.optOut + "'");
    manager->postponeButton = c.later;
    manager->optOutButton = c.optOut;
    RateBoxUI* box = OpenBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->laterButton->ActiveSelf(), *c.later != 0);
    EXPECT_EQ(box->optOutButton->ActiveSelf(), *c.optOut != 0);
    // The captions land where the manager's fields say, the opt-out one from optOutButton.
    EXPECT_EQ(box->laterText->GetText(), c.later);
    EXPECT_EQ(box->optOutText->GetText(), c.optOut);
    EXPECT_EQ(box->titleText->GetText(), "Like it?");
    EXPECT_EQ(box->rateText->GetText(), "Rate");
    Scene::Get().Destroy(box->Object());
    Frames(1);
  }
}

TEST_F(RatingTest, TheRateButtonWaitsForAStarAndStarsFillUpToTheRating) {
  RateBoxUI* box = OpenBox();
  ASSERT_NE(box, nullptr);
  ASSERT_EQ(box->stars.size(), 5u);
  Button* rate = box->rateButton.get();
  EXPECT_FALSE(rate->IsInteractable());
  rate->Click();  // refused: no address, the box stays
  Frames(30);
  EXPECT_TRUE(Device::OpenedURLs().empty());
  EXPECT_EQ(Boxes().size(), 1u);

  Tap("RateBox/Card/Stars/Star3");  // through the star's own binding
  EXPECT_EQ(box->rating, 3);
  EXPECT_TRUE(rate->IsInteractable());
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(box->stars[i]->GetColor(), i < 3 ? box->filledColor : box->emptyColor) << i;

  box->Stars(0);
  EXPECT_FALSE(rate->IsInteractable());
  EXPECT_EQ(box->stars[0]->GetColor(), box->emptyColor);

  box->Stars(4);
  Log::Capture log;
  box->Stars(6);  // more stars than the box has: refused, the choice stays
  box->Stars(-1);
  EXPECT_EQ(box->rating, 4);
  EXPECT_EQ(log.Lines().size(), 2u);
}

TEST_F(RatingTest, TwoPressesMakeTwoBoxesOnOneCanvasAboveTheGame) {
  Tap("RateBtn");
  // The box covers the button: the second press comes before the first box is drawn.
  Find("RateBtn")->GetComponent<Button>()->Click();
  Frames(1);
  ASSERT_EQ(Boxes().size(), 2u);
  SceneObject* canvas = manager->canvasT.get();
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->GetComponent<Canvas>()->SortingOrder(), 100);
  int canvases = 0;
  Scene::Get().Walk(true, [&](const SceneObject& o) {
    canvases += o.Name() == "RateCanvas";
    return true;
  });
  EXPECT_EQ(canvases, 1);
  for (RateBoxUI* box : Boxes()) {
    // Stretched over the canvas, at scale 1, with the template's scale on the card.
    UiRect* r = box->rectTrans.get();
    EXPECT_EQ(r->anchorMin, Vec2(0, 0));
    EXPECT_EQ(r->anchorMax, Vec2(1, 1));
    EXPECT_EQ(r->SizeDelta(), Vec2(0, 0));
    EXPECT_EQ(r->AnchoredPosition(), Vec2(0, 0));
    EXPECT_EQ(box->Object()->Parent(), canvas);
  }
}

TEST_F(RatingTest, TheTemplatesScaleMovesToTheCardAndNeverAboveOne) {
  struct Case {
    float scale;
    float card;
  } cases[] = {{0.8f, 0.8f}, {1.5f, 1.f}};
  SceneObject* tmpl = manager->rateBoxTemplates[0].get();
  const Vec3 original = tmpl->LocalScale();
  for (const auto& c : cases) {
    tmpl->SetLocalScale({c.scale, c.scale, 1});
    RateManager::Show();  // before any frame: the animation has not touched the box yet
    ASSERT_FALSE(Boxes().empty());
    RateBoxUI* box = Boxes().back();
    EXPECT_FLOAT_EQ(box->Object()->LocalScale().x, 1.f) << c.scale;
    EXPECT_FLOAT_EQ(box->Object()->Child(0)->LocalScale().x, c.card) << c.scale;
    Scene::Get().Destroy(box->Object());
    Frames(1);
  }
  tmpl->SetLocalScale(original);
}

TEST_F(RatingTest, EveryWayOutHidesTheBoxAndItDiesWhenTheAnimationEnds) {
  struct Case {
    const char* button;
    bool opens;
  } cases[] = {{"RateBtn", true}, {"LaterBtn", false}, {"OptOutBtn", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    Device::ClearOpenedURLs();
    RateBoxUI* box = OpenBox();
    ASSERT_NE(box, nullptr);
    Seconds(0.5f);  // the box has popped in
    Ref<RateBoxUI> alive(box);
    box->Stars(5);
    Tap(std::string("RateBox/Card/") + c.button);
    ASSERT_TRUE(alive);  // hiding first: gone only when the animation calls Die
    EXPECT_EQ(box->showAnimator->CurrentClips(0).at(0).clip->name, "Hide");
    EXPECT_EQ(Device::OpenedURLs().size(), c.opens ? 1u : 0u);
    Seconds(0.5f);
    EXPECT_FALSE(alive);
  }
  EXPECT_TRUE(manager->canvasT);  // the canvas stays for the next box
}

// The shipped start screen: the rate button comes with the switches and its box speaks the
// player's language.
TEST_F(GameWorld, TheStartScreensRateButtonOpensTheBoxInThePlayersLanguage) {
  struct Case {
    int language;
    const char* title;
    const char* later;
  } cases[] = {{ZepKit::kEnglish, "Enjoying Brimble?", "Later"},
               {ZepKit::kChineseSimplified, "喜欢这个游戏吗？", "以后再说"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    Scene::Get().Clear();
    StringClass::uiDict.clear();
    ResetGameState(c.language);
    Load("scenes/Main");
    Frames(2);
    CollectTodaysKeys();
    Tap("StartPanel/SettingBtn");  // the column of switches with the rate button opens
    Seconds(0.5f);
    Tap("StartPanel/RateBtn");
    Seconds(0.5f);
    EXPECT_EQ(TextOf("RateBox/Card/Title"), c.title);
    EXPECT_EQ(TextOf("LaterBtn/Caption"), c.later);
    Tap("RateBox/Card/Stars/Star2");
    Tap("RateBox/Card/RateBtn");
    ASSERT_FALSE(Device::OpenedURLs().empty());
    EXPECT_EQ(Device::OpenedURLs().back().rfind("mailto:", 0), 0u);
    EXPECT_NE(Device::OpenedURLs().back().find("%5B2%20Stars%5D&body="), std::string::npos);
  }
}

}  // namespace
}  // namespace brimble::testing
