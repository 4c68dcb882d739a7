// The house-ad overlay as a player meets it in a window: it covers the game and takes every
// pointer, counts down, offers its close button, and the banner and native ad sit at their edges.
#include <cctype>

#include "engine/core/Engine.h"
#include "engine/files/SceneFile.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/audio/BGMManager.h"
#include "tests/game/test_sdk_fixture.h"

namespace brimble::test {
namespace {

constexpr int kW = 540, kH = 960;  // half the reference size: 0.5 px per UI unit

class AdsOverlayTest : public ServicesTest {
 protected:
  // Window mode and size are set before the scene is built and ads are requested. The half second
  // of frames at the end lets the init answer arrive, which shows the banner the last test starts
  // from.
  void SetUp() override {
    ServicesTest::SetUp();
    Device::SetHeadless(false);  // a player's window: videos wait for the close button
    Device::SetScreenSize(kW, kH);
    SceneFile::Roots roots;
    std::string error;
    // GameBtn is anchored from 0,0 to 1,1 and so fills the canvas: a tap that no ad takes is
    // counted, wherever it lands. A failed parse here also keeps the test body from running.
    ASSERT_TRUE(SceneFile::Parse(
        "<Scene><Object name=\"[Scenes]\"><Object name=\"UI_Camera\"><UiCamera/></Object></Object>"
        "<Object name=\"[UI]\"><Canvas/><Object name=\"GameBtn\" rect=\"anchorMin=0,0 "
        "anchorMax=1,1\">"
        "<Image/><Button/></Object></Object>"
        "<Object name=\"Ads\"><OrvantaAdvertesment/><AdsController/></Object>"
        "<Object name=\"BGM\"><BGMManager/></Object></Scene>",
        "overlay_test", roots, error))
        << error;
    // The objects must join the scene before the Find below can see the button.
    for (auto& r : roots) Scene::Get().Adopt(std::move(r));
    Scene::Get().Find("GameBtn")->GetComponent<Button>()->onClick.AddListener(
        [this] { ++gameClicks_; });
    AdsController::InitAds();
    Run(0.5f);
  }
  void TearDown() override { ServicesTest::TearDown(); }
  // Press and release are both fed before the first frame. The three frames let the click be
  // handled and its messages arrive, so tests can check rewards right after a tap.
  static void Tap(Vec2 p) {
    Input::FeedPointer(0, p, true);
    Input::FeedPointer(0, p, false);
    for (int i = 0; i < 3; ++i) {
      Scene::Get().Frame(1.f / 60.f);
    }
  }
  static UiRectArea RectOf(const char* path) {
    SceneObject* o = Scene::Get().Find(path);
    EXPECT_NE(o, nullptr) << path;
    // A missing object is recorded as a failure and gives an empty rectangle, so the test goes on
    // instead of dereferencing null.
    return o ? EventSystem::ScreenRectOf(*o) : UiRectArea{};
  }
  static bool Shown(const char* path) {
    SceneObject* o = Scene::Get().Find(path);  // finds active objects only
    return o != nullptr;
  }
  int gameClicks_ = 0;
};

TEST_F(AdsOverlayTest, TheGameTakesClicksUntilAVideoCoversItAll) {
  // Shows first that the button does receive taps; without this, the unchanged count under the
  // video would prove nothing.
  Tap({kW / 2.f, kH / 2.f});
  EXPECT_EQ(gameClicks_, 1);
  int rewards = 0;
  AdsController::ShowVideo([&] { ++rewards; });
  Frames(1);
  ASSERT_TRUE(Shown("[HouseAds]/Overlay"));
  // A corner, the middle and a point near the right edge, to catch an overlay that does not reach
  // the screen's borders.
  for (Vec2 p : {Vec2{5, 5}, Vec2{kW / 2.f, kH / 2.f}, Vec2{kW - 5.f, 300}}) {
    SceneObject* top = EventSystem::RaycastTop(p);
    ASSERT_NE(top, nullptr);
    EXPECT_TRUE(top->IsDescendantOf(Scene::Get().Find("[HouseAds]"))) << top->Path();
    Tap(p);
  }
  EXPECT_EQ(gameClicks_, 1);
  // The taps must not cut the video short into a reward either.
  EXPECT_EQ(rewards, 0);
}

TEST_F(AdsOverlayTest, CountdownThenTheCloseButtonCollectsTheReward) {
  DesktopAdNetwork::SetChinese(false);  // the countdown read below is the English one
  int rewards = 0;
  AdsController::ShowVideo([&] { ++rewards; });
  Run(1.1f);
  ASSERT_TRUE(Shown("[HouseAds]/Overlay/Countdown"));
  const std::string text = Scene::Get().Find("Countdown/Label")->GetComponent<Text>()->text;
  EXPECT_NE(text.find("4s"), std::string::npos) << text;
  EXPECT_FALSE(Shown("[HouseAds]/Overlay/Close"));
  Run(DesktopAdNetwork::VideoSeconds());
  // Played out: a window waits for the player.
  EXPECT_EQ(DesktopAdNetwork::Showing(), DesktopAdNetwork::Overlay::Video);
  EXPECT_FALSE(Shown("[HouseAds]/Overlay/Countdown"));
  ASSERT_TRUE(Shown("[HouseAds]/Overlay/Close"));
  EXPECT_EQ(rewards, 0);
  Tap(RectOf("[HouseAds]/Overlay/Close").Center());
  EXPECT_EQ(rewards, 1);
  EXPECT_FALSE(Shown("[HouseAds]/Overlay"));
  Tap({kW / 2.f, kH / 2.f});
  EXPECT_EQ(gameClicks_, 1);  // the game has its pointer back
}

TEST_F(AdsOverlayTest, TheCornerCrossClosesEarlyWithoutReward) {
  int rewards = 0;
  Log::Capture log;
  AdsController::ShowVideo([&] { ++rewards; });
  Run(2.f);
  // Two seconds in, the video is unfinished, so the close is reported without a completion and the
  // action does not run.
  Tap(RectOf("[HouseAds]/Overlay/Skip").Center());
  Run(0.5f);
  EXPECT_EQ(rewards, 0);
  EXPECT_FALSE(Shown("[HouseAds]/Overlay"));
  EXPECT_TRUE(log.Has("show reward close wheel"));
  EXPECT_FALSE(log.Has("show reward complete wheel"));
  EXPECT_TRUE(Scene::Get().Find("BGM") != nullptr);  // the music is back
}

TEST_F(AdsOverlayTest, AnInterstitialGoesAwayAtTheFirstClick) {
  Log::Capture log;
  AdsController::ShowInsert();
  // Covers the one-second wait before an interstitial; no video has closed in this test, so no
  // cool-down stands in the way.
  Run(1.2f);
  ASSERT_TRUE(Shown("[HouseAds]/Overlay"));
  EXPECT_TRUE(Shown("[HouseAds]/Overlay/Close"));
  EXPECT_FALSE(Shown("[HouseAds]/Overlay/Countdown"));
  Run(5.f);  // a window keeps it up until the player acts
  EXPECT_TRUE(Shown("[HouseAds]/Overlay"));
  // The middle of the screen is the ad itself, not its close button: the tap counts as a click on
  // the ad and dismisses it too, without reaching the game.
  Tap({kW / 2.f, kH / 2.f});
  EXPECT_FALSE(Shown("[HouseAds]/Overlay"));
  EXPECT_TRUE(log.Has("Interstitial click wheel"));
  EXPECT_TRUE(log.Has("Interstitial dismiss wheel"));
  EXPECT_EQ(gameClicks_, 0);
}

// Every word of the banner, the native card, a video and an interstitial is in the game's
// language: no Latin letters in Chinese, no Chinese characters in English.
TEST_F(AdsOverlayTest, TheHouseAdsSpeakOnlyTheGamesLanguage) {
  const auto words = [] {
    std::vector<std::string> out;
    std::vector<SceneObject*> todo{Scene::Get().Find("[HouseAds]")};
    while (!todo.empty()) {
      SceneObject* o = todo.back();
      todo.pop_back();
      if (!o || !o->ActiveInTree()) continue;
      if (auto* t = o->GetComponent<Text>(); t && !t->text.empty()) out.push_back(t->text);
      for (size_t i = 0; i < o->ChildCount(); ++i) todo.push_back(o->Child(i));
    }
    return out;
  };
  const auto mixed = [](const std::string& text, bool chinese) {
    for (size_t i = 0; i < text.size(); ++i) {
      const auto c = static_cast<unsigned char>(text[i]);
      if (chinese && std::isalpha(c)) return true;
      if (!chinese && c >= 0xE2 && c <= 0xEF && text.compare(i, 3, "·") != 0 &&
          text.compare(i, 3, "—") != 0)
        return true;  // a three-byte letter: CJK, not the dot or dash of Latin texts
    }
    return false;
  };
  for (const bool chinese : {true, false}) {
    DesktopAdNetwork::SetChinese(chinese);
    std::vector<std::string> seen;
    AdsController::ShowNative();
    Run(0.5f);
    AdsController::ShowVideo([] {});
    Run(1.2f);
    for (auto& w : words()) seen.push_back(w);  // banner, native card, counting video
    Run(DesktopAdNetwork::VideoSeconds());
    for (auto& w : words()) seen.push_back(w);  // the played video's close button
    Tap(RectOf("[HouseAds]/Overlay/Close").Center());
    AdsController::ShowInsert();
    Run(1.2f);
    for (auto& w : words()) seen.push_back(w);
    DesktopAdNetwork::CloseAd();
    AdsController::HideNative();
    Run(0.2f);
    ASSERT_GE(seen.size(), 10u);
    for (const auto& w : seen) EXPECT_FALSE(mixed(w, chinese)) << (chinese ? "zh: " : "en: ") << w;
  }
}

// A real network protects the ad from the game's taps: a touch that began before the ad came up,
// or any touch in its first second, is not a click. Its close control works from the start.
TEST_F(AdsOverlayTest, ATouchFromBeforeTheInterstitialOrInItsFirstSecondIsNoClick) {
  const Vec2 middle{kW / 2.f, kH / 2.f};
  struct Case {
    const char* what;
    float pressAfter;    // seconds from the ad's appearance to the press; < 0: before it
    float releaseAfter;  // seconds from the ad's appearance to the release
    bool click;
  } cases[] = {
      {"a press before the ad, released on it late", -1.f, 1.5f, false},
      {"a quick tap at once", 0.05f, 0.1f, false},
      {"a tap late in the first second", 0.9f, 0.95f, false},
      {"a press in the first second, released after it", 0.8f, 1.3f, false},
      {"a tap after the first second", 1.1f, 1.15f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Log::Capture log;
    AdsController::ShowInsert();  // the network is asked after the availability test
    if (c.pressAfter < 0) Input::FeedPointer(0, middle, true);
    for (int i = 0; i < 120 && DesktopAdNetwork::Showing() == DesktopAdNetwork::Overlay::None; ++i)
      Frames(1);
    ASSERT_EQ(DesktopAdNetwork::Showing(), DesktopAdNetwork::Overlay::Interstitial);
    Frames(1);
    EXPECT_TRUE(Shown("[HouseAds]/Overlay/Close")) << "the close control is there from the start";
    float at = 1.f / 60.f;
    if (c.pressAfter >= 0) {
      Run(c.pressAfter - at);
      at = c.pressAfter;
      Input::FeedPointer(0, middle, true);
      Frames(1);
    }
    Run(c.releaseAfter - at);
    Input::FeedPointer(0, middle, false);
    Frames(2);
    EXPECT_EQ(log.Has("Interstitial click wheel"), c.click);
    EXPECT_EQ(Shown("[HouseAds]/Overlay"), !c.click) << "a click closes it; nothing else does";
    EXPECT_EQ(gameClicks_, 0) << "nothing reaches the game";
    if (!c.click) {
      Tap(RectOf("[HouseAds]/Overlay/Close").Center());
      EXPECT_FALSE(Shown("[HouseAds]/Overlay"));
      EXPECT_FALSE(log.Has("Interstitial click wheel")) << "closing is no click";
    }
    Run(3.5f);  // the next interstitial is loaded
  }
}

TEST_F(AdsOverlayTest, BannerHugsTheBottomEdgeAndTheNativeAdTheTopWithItsSpacing) {
  ASSERT_TRUE(DesktopAdNetwork::BannerShown());  // shown by a successful init
  Frames(1);
  const UiRectArea banner = RectOf("[HouseAds]/Banner");
  EXPECT_NEAR(banner.y, 0.f, 0.5f);
  EXPECT_NEAR(banner.width, kW, 0.5f);
  // 150 UI units at 0.5 px each make 75 px.
  EXPECT_NEAR(banner.height, 150 * 0.5f, 0.5f);
  AdsController::ShowNative();
  Frames(1);
  const UiRectArea native = RectOf("[HouseAds]/Native");
  // Screen y grows upward from the bottom edge, so y plus height is the ad's top: 960 minus 20
  // units at 0.5 px gives 950.
  EXPECT_NEAR(native.y + native.height, kH - 20 * 0.5f, 0.5f);
  AdsController::ShowAdmobBar(false);
  AdsController::HideNative();
  Frames(1);
  EXPECT_FALSE(Shown("[HouseAds]/Banner"));
  EXPECT_FALSE(Shown("[HouseAds]/Native"));
}

}  // namespace
}  // namespace brimble::test
