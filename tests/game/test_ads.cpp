// Ads through the whole road: facade, wrapper, bridge, desktop plug-in and back, driven by frames.
#include "game/audio/BGMManager.h"
#include "game/services/Advertisement.h"
#include "tests/game/test_sdk_fixture.h"

namespace brimble::test {
namespace {

// CallCount is given these full names to count the requests that crossed the bridge. If one
// stopped matching the bridge's own spelling, the expectations of zero calls would pass without
// testing anything.
constexpr const char* kHasVideo = "com.orvanta.sdk.OrvantaAds.hasRewardedVideo";
constexpr const char* kShowVideo = "com.orvanta.sdk.OrvantaAds.showVideoAd";
constexpr const char* kHasInter = "com.orvanta.sdk.OrvantaAds.hasInterstitial";
constexpr const char* kShowInter = "com.orvanta.sdk.OrvantaAds.showInterstitialAd";

class AdsTest : public ServicesTest {
 protected:
  // The scene's ad objects and the music player, as the main scene holds them; one frame runs
  // the first-frame steps (listeners registered, first poll) and init.
  void MakeScene(bool init = true) {
    SceneObject* ads = Scene::Get().CreateObject("Ads");
    wrapper_ = ads->AddComponent<OrvantaAdvertesment>();
    ads->AddComponent<AdsController>();
    music_ = Scene::Get().CreateObject("BGM");
    music_->AddComponent<BGMManager>();
    // Init is requested after the components exist and before the first frame. Its answer takes
    // longer than that one frame: InitSuccessShowsTheBanner expects the banner still hidden when
    // this method returns.
    if (init) AdsController::InitAds();
    Frames(1);
  }
  // A rewarded video from a screen, played to its end.
  void WatchVideo(std::function<void()> action) {
    AdsController::ShowVideo(std::move(action));
    // The extra half second leaves frames for the completion and close messages to arrive, so
    // callers can check the reward as soon as this returns.
    Run(DesktopAdNetwork::VideoSeconds() + 0.5f);
  }
  OrvantaAdvertesment* wrapper_ = nullptr;
  // Kept as a pointer because Scene::Find sees active objects only, and this object is inactive
  // while a video plays. Null until MakeScene has run.
  SceneObject* music_ = nullptr;
};

TEST_F(AdsTest, InitSuccessShowsTheBanner) {
  Log::Capture log;
  MakeScene();
  EXPECT_FALSE(DesktopAdNetwork::BannerShown());
  Run(1.f);
  EXPECT_TRUE(log.Has("init success"));
  EXPECT_TRUE(DesktopAdNetwork::BannerShown());
  // Position 0 is the bottom edge: the overlay tests measure the same init-shown banner at y 0,
  // while the native ad at the top reports 1.
  EXPECT_EQ(DesktopAdNetwork::BannerPosition(), 0);
}

TEST_F(AdsTest, InitFailureOnlyLogsAndLaterRequestsStillReachTheSdk) {
  // Must come before MakeScene, which already asks for init.
  DesktopAdNetwork::SetInitFails(true);
  Log::Capture log;
  MakeScene();
  Run(1.f);
  EXPECT_TRUE(log.Has("init failed"));
  EXPECT_FALSE(DesktopAdNetwork::BannerShown());
  AdsController::ShowVideo([] {});
  // The facade does not hold requests back after a failed init. The count shows that the call went
  // out, not that a video played.
  EXPECT_EQ(CallCount(kShowVideo), 1);
}

TEST_F(AdsTest, FirstPollOnTheFirstFrameThenEverySixSeconds) {
  MakeScene();
  // The first poll belongs to the first frame, so an answer is stored before any six-second period
  // has passed.
  EXPECT_EQ(CallCount(kHasVideo), 1);
  EXPECT_TRUE(AdsController::IsVideoAvailable());
  // One frame plus 5.9 s stays just under the six-second period; the 0.2 s that follow carry it
  // past, to about 6.1 s, and bring exactly one more poll.
  Run(5.9f);
  EXPECT_EQ(CallCount(kHasVideo), 1);
  Run(0.2f);
  EXPECT_EQ(CallCount(kHasVideo), 2);
  AdsController::IsVideoAvailable();  // reading never asks the SDK
  EXPECT_EQ(CallCount(kHasVideo), 2);
}

TEST_F(AdsTest, AVideoThatBecomesReadyIsSeenWithinSixSeconds) {
  // Set before MakeScene so that the first poll already answers no.
  DesktopAdNetwork::SetFill(DesktopAdNetwork::Fill::Never);
  MakeScene();
  EXPECT_FALSE(AdsController::IsVideoAvailable());
  Run(1.f);
  DesktopAdNetwork::SetFill(DesktopAdNetwork::Fill::Always);
  // The fill changes at about 1 s, but the stored answer stays false at 5.8 s. The next 1.2 s
  // reach about 7 s, past the poll at six.
  Run(4.8f);
  EXPECT_FALSE(AdsController::IsVideoAvailable());  // the next poll has not come yet
  Run(1.2f);
  EXPECT_TRUE(AdsController::IsVideoAvailable());
}

TEST_F(AdsTest, ReloadFillHasTheNextVideoReadyADelayAfterTheShownOneCloses) {
  DesktopAdNetwork::SetFill(DesktopAdNetwork::Fill::Reload, 2.f);
  MakeScene();
  WatchVideo([] {});
  // Asks the SDK directly, because the facade returns the stored poll answer, which can be almost
  // six seconds old and would hide the two-second reload.
  OrvantaSdk& sdk = OrvantaSdk::getInstance();
  // About 0.5 s of the reload delay has gone when WatchVideo returns. The checks therefore fall at
  // roughly 0.5, 1.5 and 3 s after the close, on both sides of the 2 s delay.
  EXPECT_FALSE(sdk.hasRewardedVideo("wheel"));
  Run(1.f);
  EXPECT_FALSE(sdk.hasRewardedVideo("wheel"));
  Run(1.5f);
  EXPECT_TRUE(sdk.hasRewardedVideo("wheel"));
}

TEST_F(AdsTest, NoFillKeepsVideosAndInterstitialsAway) {
  DesktopAdNetwork::SetFill(DesktopAdNetwork::Fill::Never);
  Log::Capture log;
  MakeScene();
  EXPECT_FALSE(AdsController::IsVideoAvailable());
  int rewards = 0;
  WatchVideo([&] { ++rewards; });
  EXPECT_EQ(rewards, 0);
  // A request without fill is answered with a playback error, so the requester's action does not
  // run, but the refusal leaves a trace.
  EXPECT_TRUE(log.Has("show reward error wheel"));
  AdsController::ShowInsert();
  // Longer than the one-second wait before an interstitial, so a count of zero means the request
  // was stopped by the missing fill and not that it was still waiting.
  Run(2.f);
  EXPECT_EQ(CallCount(kShowInter), 0);
}

TEST_F(AdsTest, AWatchedVideoPausesTheMusicAndRunsTheRequestersAction) {
  MakeScene();
  Log::Capture log;
  int rewards = 0;
  AdsController::ShowVideo([&] { ++rewards; });
  // One frame is enough for the appear message to come back from the plug-in; that message
  // switches the music object off.
  Frames(1);
  EXPECT_EQ(DesktopAdNetwork::Showing(), DesktopAdNetwork::Overlay::Video);
  EXPECT_FALSE(music_->ActiveSelf());
  EXPECT_TRUE(log.Has("show reward start wheel"));
  // Stops half a second before the end to show that the reward is tied to completion, not to the
  // start; the next second crosses the end and the close.
  Run(DesktopAdNetwork::VideoSeconds() - 0.5f);
  EXPECT_EQ(rewards, 0);
  Run(1.f);
  EXPECT_EQ(rewards, 1);
  EXPECT_TRUE(music_->ActiveSelf());
  EXPECT_EQ(DesktopAdNetwork::Showing(), DesktopAdNetwork::Overlay::None);
  // The phone's order: appear, reward, close.
  std::vector<std::string> order;
  // rfind with position 0 is a prefix test. Other log lines are skipped so that the exact
  // comparison below covers the ad's life alone.
  for (const auto& l : log.Lines())
    if (l.rfind("show reward ", 0) == 0 || l == "reward_item") order.push_back(l);
  EXPECT_EQ(order,
            (std::vector<std::string>{"show reward start wheel", "show reward complete wheel",
                                      "reward_item", "show reward close wheel"}));
}

TEST_F(AdsTest, OnlyTheLatestRequestsActionRunsAndARepeatedCompletionRunsItAgain) {
  MakeScene();
  std::vector<std::string> ran;
  // The facade keeps one action, and the second request replaces it before the plug-in refuses
  // that request. The first video's completion then runs the second action, and "first" is lost.
  AdsController::ShowVideo([&] { ran.push_back("first"); });
  AdsController::ShowVideo([&] { ran.push_back("second"); });  // the plug-in refuses this one
  Run(DesktopAdNetwork::VideoSeconds() + 0.5f);
  EXPECT_EQ(ran, std::vector<std::string>{"second"});
  // Sends the completion by name to the receiving object, without a new video. The stored action
  // is not cleared after it runs, so it runs a second time.
  Scene::Get().SendMessage("OrvantaManager", "rewardedVideoDidFinishPlay", "wheel");
  Frames(1);
  EXPECT_EQ(ran, (std::vector<std::string>{"second", "second"}));
}

TEST_F(AdsTest, ARequestRefusedWhileAVideoPlaysKeepsTheMusicOffUnderIt) {
  MakeScene();
  Log::Capture log;
  AdsController::ShowVideo([] {});
  Frames(1);
  ASSERT_FALSE(music_->ActiveSelf());
  AdsController::ShowVideo([] {});  // the plug-in answers with a playback error
  // The error answer must not switch the music on again, as it does not mean that the video on
  // screen has closed.
  Frames(2);
  EXPECT_TRUE(log.Has("show reward error wheel"));
  EXPECT_FALSE(music_->ActiveSelf()) << "the first video is still on screen";
  Run(DesktopAdNetwork::VideoSeconds());
  EXPECT_TRUE(music_->ActiveSelf());
}

TEST_F(AdsTest, GodModeRunsTheActionAtOnceAndThePluginSeesNoCall) {
  MakeScene();
  GameController::godmode = true;
  // Init and the first poll have already left calls in the history, so it is cleared to make the
  // empty check below speak for ShowVideo alone.
  native::ClearCallHistory();
  int rewards = 0;
  AdsController::ShowVideo([&] { ++rewards; });
  // No frame has run since the request: the action is called inside ShowVideo itself.
  EXPECT_EQ(rewards, 1);
  EXPECT_TRUE(native::CallHistory().empty());
  // The purpose-only request has no shortcut and leaves the stored action alone.
  AdsController::ShowVideo(VideoType::Key, music_);
  EXPECT_EQ(CallCount(kShowVideo), 1);
  EXPECT_EQ(AdsController::returntype, VideoType::Key);
  EXPECT_EQ(AdsController::getob.get(), music_);
  Run(DesktopAdNetwork::VideoSeconds() + 0.5f);
  // God mode also stores the action it runs at once. The completion of this second video finds it
  // still there, so the count goes from 1 to 2.
  EXPECT_EQ(rewards, 2);
}

TEST_F(AdsTest, VideoReturnWithoutAStoredActionDoesNothing) {
  MakeScene();
  // Calling an empty std::function throws, so VideoReturn has to tolerate having no action, both
  // when called directly and when reached by a message.
  AdsController::VideoReturn("");
  Scene::Get().SendMessage("OrvantaManager", "rewardedVideoDidFinishPlay", "wheel");
  Frames(1);
  EXPECT_TRUE(music_->ActiveSelf());
}

TEST_F(AdsTest, ClosingEarlyOrAFailedPlaybackGivesNoRewardAndBringsTheMusicBack) {
  MakeScene();
  int rewards = 0;
  AdsController::ShowVideo([&] { ++rewards; });
  Run(1.f);
  EXPECT_FALSE(music_->ActiveSelf());
  // Closing before the end sends the close without a completion; the music depends on the first
  // and the reward on the second.
  DesktopAdNetwork::CloseAd();
  Frames(2);
  EXPECT_EQ(rewards, 0);
  EXPECT_TRUE(music_->ActiveSelf());

  DesktopAdNetwork::FailNextVideo();
  Log::Capture log;
  AdsController::ShowVideo([&] { ++rewards; });
  // Runs the full length of a video so that zero rewards means none came, not that one was still
  // on its way.
  Run(DesktopAdNetwork::VideoSeconds() + 0.5f);
  EXPECT_EQ(rewards, 0);
  EXPECT_TRUE(log.Has("show reward error wheel"));
  EXPECT_EQ(DesktopAdNetwork::Showing(), DesktopAdNetwork::Overlay::None);
  // The failure was for one video only.
  AdsController::ShowVideo([&] { ++rewards; });
  Run(DesktopAdNetwork::VideoSeconds() + 0.5f);
  // One reward, not three: the actions of the two unrewarded requests were replaced, not queued.
  EXPECT_EQ(rewards, 1);
}

TEST_F(AdsTest, TwoInterstitialRequestsWithinASecondTestAvailabilityOnce) {
  MakeScene();
  Log::Capture log;
  AdsController::ShowInsert();
  Run(0.5f);
  // The second request restarts the one-second wait. At 1.4 s, 0.9 s after it, nothing has been
  // asked, though the first request alone would have been due at 1 s. At 1.6 s there is one
  // availability test and one show.
  AdsController::ShowInsert();
  Run(0.9f);
  EXPECT_EQ(CallCount(kHasInter), 0);
  Run(0.2f);
  EXPECT_EQ(CallCount(kHasInter), 1);
  EXPECT_EQ(CallCount(kShowInter), 1);
  Frames(1);
  EXPECT_TRUE(log.Has("show Interstitial with wheel"));
  Run(3.f);  // headless: it closes by itself
  EXPECT_TRUE(log.Has("Interstitial dismiss wheel"));
  EXPECT_EQ(CallCount(kHasInter), 1);
}

TEST_F(AdsTest, AnInterstitialWithinFiveSecondsOfAClosedVideoIsDropped) {
  MakeScene();
  WatchVideo([] {});
  // WatchVideo returns about half a second after the close, so roughly 4.5 of the five seconds
  // should remain; the bound of 3 leaves room for frame rounding.
  EXPECT_GT(wrapper_->disableintertimer, 3.f);
  AdsController::ShowInsert();
  Run(8.f);  // long after the cool-down: still nothing, no retry
  EXPECT_EQ(CallCount(kShowInter), 0);
  // The cool-down ended during the 8 s run, so a fresh request works after its usual one-second
  // wait. This proves that the earlier one was dropped and not blocked for good.
  AdsController::ShowInsert();
  Run(1.1f);
  EXPECT_EQ(CallCount(kShowInter), 1);
}

TEST_F(AdsTest, NativeAdSitsAtTheTopWithItsSpacingAndReportsItsLife) {
  MakeScene();
  Log::Capture log;
  AdsController::ShowNative();
  Frames(1);
  EXPECT_TRUE(DesktopAdNetwork::NativeShown());
  EXPECT_EQ(DesktopAdNetwork::NativePosition(), 1);
  // The spacing is in UI units: the overlay tests, at 0.5 px per unit, measure these 20 as 10 px.
  EXPECT_FLOAT_EQ(DesktopAdNetwork::NativeSpacing(), 20.f);
  DesktopAdNetwork::ClickNativeAd();
  AdsController::HideNative();
  Frames(1);
  EXPECT_FALSE(DesktopAdNetwork::NativeShown());
  EXPECT_EQ(log.Lines().size() >= 3u, true);
  EXPECT_TRUE(log.Has("NativeAd Did Shown: wheel"));
  EXPECT_TRUE(log.Has("NativeAd Did Clicked: wheel"));
  EXPECT_TRUE(log.Has("NativeAd Did Dismissed: wheel"));
  AdsController::ShowAdmobBar(true);
  AdsController::ShowAdmobBar(false);
  // Read with no frame after the two calls, so hiding the banner has to take effect at once.
  EXPECT_FALSE(DesktopAdNetwork::BannerShown());
}

TEST_F(AdsTest, FacadeWithoutAWrapperReportsInsteadOfCrashing) {
  // MakeScene is not called here, so the facade finds no wrapper and every call below has to
  // return without one.
  Log::Capture log;
  AdsController::ShowInsert();
  AdsController::CheckVideoAvailable();
  EXPECT_TRUE(log.Has("AdsController: error: ShowInsert: no OrvantaAdvertesment in the scene"));
  EXPECT_FALSE(AdsController::IsVideoAvailable());
}

class AdvertisementTest : public ServicesTest {};

TEST_F(AdvertisementTest, OneInstanceOnAPersistentObject) {
  // Nothing has created the object yet, so this first access does; the second has to find it, or
  // the scene would hold two.
  Advertisement* a = Advertisement::Instance();
  EXPECT_EQ(Advertisement::Instance(), a);
  EXPECT_EQ(a->Object()->Name(), "Advertisement");
  EXPECT_EQ(Scene::Get().FindComponents<Advertisement>().size(), 1u);
}

TEST_F(AdvertisementTest, EachOperationWritesItsLine) {
  Advertisement* a = Advertisement::Instance();
  // Lines are compared whole, down to the number of asterisks: the row for hiding the rectangle
  // has seven, the others six. Rows without a capture go through the AdsController facade and must
  // end in the same log.
  const std::pair<std::function<void()>, const char*> table[] = {
      {[a] { a->CreateAndroidReference(); }, "******创建android引用"},
      {[a] { a->ShowAdmobBar(); }, "******显示Admob条形广告"},
      {[a] { a->HideAdmobBar(); }, "******隐藏Admob条形广告"},
      {[a] { a->ShowAdmobRect(); }, "******显示Admob方形广告"},
      {[a] { a->HideAdmobRect(); }, "*******隐藏Admob方形广告"},
      {[a] { a->ShowInterstitial(); }, "******立刻显示插页广告"},
      {[a] { a->ShowRateApp(); }, "******显示评价界面"},
      {[] { AdsController::ShowInRate(); }, "******游戏内评价"},
      {[] { AdsController::SubmitScore(88); }, "******提交分数到排行榜 类型： 0 分数：88"},
      {[] { AdsController::ShowRank(); }, "******显示排行榜 类型： 0"},
      {[] { AdsController().Log(3); }, "******Flurry统计分析3"},
      {[a] { a->InitAdsInGame(); }, "******在游戏中初始化广告，用于提高启动速度"},
      {[a] { a->DoFeedback(9); }, "******Feedback 9"},
  };
  for (const auto& [call, line] : table) {
    // A fresh capture for each row, so that a call writing an extra line fails as surely as one
    // writing none.
    Log::Capture log;
    call();
    EXPECT_EQ(log.Lines(), std::vector<std::string>{line});
  }
}

TEST_F(AdvertisementTest, RewardedVideoTellsTheDelegateAndStampsTheTime) {
  Advertisement* a = Advertisement::Instance();
  Log::Capture log;
  a->ShowRewardedVideo();  // no delegate: logs only
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"******显示奖励视频", "******收到：100"}));
  // Without a delegate the reward is logged but the time stamp stays untouched.
  EXPECT_EQ(a->_lastFullScreenADPlayTime, 0);
  std::vector<std::string> told;
  a->rewardedDelegate = [&](const std::string& m) { told.push_back(m); };
  Time::time = 12.7;
  a->UpdateReward("7");
  EXPECT_EQ(told, std::vector<std::string>{"7"});
  // The stamp holds whole seconds, cut off and not rounded: 12.7 gives 12, not 13.
  EXPECT_EQ(a->_lastFullScreenADPlayTime, 12);
}

TEST_F(AdvertisementTest, IntervalInterstitialProceedsOnlyFiftySecondsAfterTheLast) {
  Advertisement* a = Advertisement::Instance();
  // With the stamp starting at 0, 20 is too early and 60 passes and stamps 60. Then 70 and 109 are
  // 10 and 49 s later and are refused, and 110.5 passes. Refused calls must not move the stamp:
  // had 70 done so, 110.5 would be only 40.5 s after it.
  struct Step {
    double time;
    bool logs;
  } steps[] = {{20, false}, {60, true}, {70, false}, {109, false}, {110.5, true}};
  for (const auto& s : steps) {
    Log::Capture log;
    Time::time = s.time;
    a->ShowInterstitialInDuration();
    EXPECT_EQ(log.Lines().size(), s.logs ? 1u : 0u) << s.time;
  }
  EXPECT_EQ(a->_lastFullScreenADPlayTime, 110);
}

}  // namespace
}  // namespace brimble::test
