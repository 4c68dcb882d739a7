// The SDK wrapper and the game's three listeners.
#include "game/services/OrvantaAdvertesment.h"

#include <memory>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/files/Log.h"
#include "game/audio/BGMManager.h"
#include "game/framework/DelayExtend.h"
#include "game/services/AdsController.h"

namespace brimble {

namespace {
// Carries the game's ad requests to the SDK singleton and the SDK's reports back into the game.
// Start registers the listeners, and Init brings up the SDK and then the banner. A completed
// rewarded video travels through DemoRewardListener to AdsController::VideoReturn, which runs the
// stored action. The close of a video sets disableintertimer, Update lowers it and ShowInter tests
// it; the music object is switched off and on around the same video.
const TypeRegistration<OrvantaAdvertesment> reg("OrvantaAdvertesment", [](auto& t) {
  t.Field("myGameContentVersion", &OrvantaAdvertesment::myGameContentVersion);
});

// Rewarded, interstitial and native requests share this one placement, so changing it moves all
// three.
const std::string kWheel = OrvantaAdvertesment::kPlacement;

// Acts only on a real change, so a completion followed by a close switches the music on once.
// Without a BGMManager nothing happens.
void SetMusicActive(bool on) {
  if (BGMManager* bgm = BGMManager::Instance())
    if (bgm->Object()->ActiveSelf() != on) bgm->Object()->SetActive(on);
}
}  // namespace

//-----------------------------------------------------------------------------
// Listeners
//-----------------------------------------------------------------------------
void OrvantaAdvertesment::DemoRewardListener::onRewardedVideoStarted(const std::string& gameEntry) {
  SetMusicActive(false);
  Log::Line("show reward start " + gameEntry);
}

void OrvantaAdvertesment::DemoRewardListener::onRewardedVideoPlaybackError(
    const std::string& gameEntry, int, const std::string&) {
  // Only logged. The music is not touched: a request refused while another video plays reports
  // an error too, and the music must stay off under that video. A video that did start always
  // ends with a close, which gives the music back.
  Log::Line("show reward error " + gameEntry);
}

void OrvantaAdvertesment::DemoRewardListener::onRewardedVideoClicked(const std::string& gameEntry) {
  Log::Line("show reward click " + gameEntry);
}

void OrvantaAdvertesment::DemoRewardListener::onRewardedVideoClosed(const std::string& gameEntry) {
  // The cool-down counts from the close, so the length of the video does not use up any of the 5
  // seconds. It is skipped when no wrapper exists.
  if (auto* w = _instance.get()) w->disableintertimer = kInterCooldown;
  // Closed early there is no completion to give the music back; after a completion it is
  // already playing and is left alone.
  SetMusicActive(true);
  Log::Line("show reward close " + gameEntry);
}

void OrvantaAdvertesment::DemoRewardListener::onRewardedVideoCompleted(
    const std::string& gameEntry) {
  SetMusicActive(true);
  Log::Line("show reward complete " + gameEntry);
  Log::Line("reward_item");
  // The reward is granted here and not in the close handler, so a video closed early earns
  // nothing.
  AdsController::VideoReturn("");
}

void OrvantaAdvertesment::DemoInterListener::onInterstitialShown(const std::string& gameEntry) {
  Log::Line("show Interstitial with " + gameEntry);
}
void OrvantaAdvertesment::DemoInterListener::onInterstitialClicked(const std::string& gameEntry) {
  Log::Line("Interstitial click " + gameEntry);
}
void OrvantaAdvertesment::DemoInterListener::onInterstitialDismissed(const std::string& gameEntry) {
  Log::Line("Interstitial dismiss " + gameEntry);
}

void OrvantaAdvertesment::DemoNativeAdListener::onNativeAdDidShown(const std::string& gameEntry) {
  Log::Line("NativeAd Did Shown: " + gameEntry);
}
void OrvantaAdvertesment::DemoNativeAdListener::onNativeAdDismissed(const std::string& gameEntry) {
  Log::Line("NativeAd Did Dismissed: " + gameEntry);
}
void OrvantaAdvertesment::DemoNativeAdListener::onNativeAdClicked(const std::string& gameEntry) {
  Log::Line("NativeAd Did Clicked: " + gameEntry);
}

//-----------------------------------------------------------------------------
// Wrapper
//-----------------------------------------------------------------------------
void OrvantaAdvertesment::Awake() {
  // The latest wrapper to wake takes the slot, even from one that is still alive.
  _instance = this;
}

void OrvantaAdvertesment::OnDestroy() {
  // An older wrapper destroyed after a newer one took over must not empty the slot.
  if (_instance.get() == this) _instance.Reset();
}

void OrvantaAdvertesment::Start() {
  OrvantaSdk& sdk = OrvantaSdk::getInstance();
  // The listeners keep no pointer to this wrapper; the one that needs it goes through _instance,
  // so they may outlive it.
  sdk.setRewardedVideoListener(std::make_shared<DemoRewardListener>());
  sdk.setInterstitialAdListener(std::make_shared<DemoInterListener>());
  sdk.setNativeAdListener(std::make_shared<DemoNativeAdListener>());
}

void OrvantaAdvertesment::Update() {
  // The last step can overshoot, for example 0.010 less a 0.016 frame gives -0.006, which is why
  // ShowInter tests for <= 0 and not for exactly 0.
  if (disableintertimer > 0) disableintertimer -= Time::deltaTime;
}

void OrvantaAdvertesment::Init() {
  OrvantaSdk::getInstance().init(
      myGameContentVersion,
      [](InitSuccessResult) {
        // The banner waits for this report, so a failed init leaves it unrequested.
        Log::Line("init success");
        AdsController::ShowAdmobBar(true);
      },
      [](OrvantaSDKError) { Log::Line("init failed"); });
}

bool OrvantaAdvertesment::HasRewardVideo() {
  return OrvantaSdk::getInstance().hasRewardedVideo(kWheel);
}

void OrvantaAdvertesment::ShowRewardVideo() {
  OrvantaSdk::getInstance().showRewardVideoAd(kWheel);
}

void OrvantaAdvertesment::ShowInter() {
  // The wrapper may be destroyed during the second of waiting, so the delayed code holds a Ref and
  // checks it.
  Ref<OrvantaAdvertesment> self(this);
  DelayExtend::Delay(this, kInterTestDelay, [self] {
    OrvantaAdvertesment* w = self.get();
    if (!w) return;
    OrvantaSdk& sdk = OrvantaSdk::getInstance();
    // Both conditions are read after the delay. A request 4.5 s after a video closed is tested at
    // 5.5 s and may show; one made at 3 s still finds about 1 s left and is dropped, not queued.
    if (sdk.hasInterstitial(kWheel) && w->disableintertimer <= 0) sdk.showInterstitialAd(kWheel);
  });
}

void OrvantaAdvertesment::ShowBanner() {
  OrvantaSdk::getInstance().showBanner(BannerADPosition::bottomCenter);
}
void OrvantaAdvertesment::HideBanner() {
  OrvantaSdk::getInstance().dismissBanner();
}
void OrvantaAdvertesment::ShowNative() {
  OrvantaSdk::getInstance().showNativeAdFixed(kWheel, SDKNavtiveAdPosition::topCenter,
                                              kNativeSpacing);
}
void OrvantaAdvertesment::HideNative() {
  // The native ad is closed by placement, so this must name the one ShowNative used.
  OrvantaSdk::getInstance().closeNativeAd(kWheel);
}

}  // namespace brimble
