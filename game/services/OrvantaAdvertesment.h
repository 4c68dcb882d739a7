// OrvantaAdvertesment: the game's wrapper around the publisher SDK. It initialises the SDK,
// registers the game's three listeners, and turns the facade's requests into SDK calls with the
// fixed placement "wheel", fixed banner and native-ad places and an interstitial cool-down.
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/services/OrvantaSdk.h"

namespace brimble {

class OrvantaAdvertesment : public Extends<OrvantaAdvertesment, Component> {
 public:
  static constexpr const char* kPlacement = "wheel";
  static constexpr float kNativeSpacing = 20.f;
  static constexpr float kInterTestDelay = 1.f;  // seconds from request to availability test
  static constexpr float kInterCooldown = 5.f;   // seconds without interstitials after a video

  static inline Ref<OrvantaAdvertesment> _instance;  // the one wrapper, set on creation
  std::string myGameContentVersion = "1.0";          // passed to the SDK's init
  float disableintertimer = 0;                       // interstitials are suppressed while > 0

  // Rewarded video: stops the music while a video plays, restarts it on completion and runs the
  // stored completion action; a close starts the interstitial cool-down and gives the music back
  // to a video closed early; a playback error only logs.
  class DemoRewardListener : public OrvantaRewardedVideoListener {
   public:
    void onRewardedVideoStarted(const std::string& gameEntry) override;
    void onRewardedVideoPlaybackError(const std::string& gameEntry, int errorCode,
                                      const std::string& msg) override;
    void onRewardedVideoClicked(const std::string& gameEntry) override;
    void onRewardedVideoClosed(const std::string& gameEntry) override;
    void onRewardedVideoCompleted(const std::string& gameEntry) override;
  };
  class DemoInterListener : public OrvantaInterstitialAdListener {  // logs only
   public:
    void onInterstitialShown(const std::string& gameEntry) override;
    void onInterstitialClicked(const std::string& gameEntry) override;
    void onInterstitialDismissed(const std::string& gameEntry) override;
  };
  class DemoNativeAdListener : public OrvantaNativeAdListener {  // logs only
   public:
    void onNativeAdDidShown(const std::string& gameEntry) override;
    void onNativeAdDismissed(const std::string& gameEntry) override;
    void onNativeAdClicked(const std::string& gameEntry) override;
  };

  void Awake() override;      // becomes _instance
  void OnDestroy() override;  // clears _instance if it is this one
  void Start() override;      // makes and registers the three listeners, in that order
  void Update() override;     // runs the interstitial cool-down down

  void Init();  // SDK init: success logs "init success" and shows the banner; failure logs
  bool HasRewardVideo();
  void ShowRewardVideo();
  // Tests hasInterstitial 1 s later through this object's one delay slot (a second request in
  // that second replaces the first) and shows one only if ready and the cool-down is over.
  void ShowInter();
  void ShowBanner();
  void HideBanner();
  void ShowNative();
  void HideNative();
};

}  // namespace brimble
