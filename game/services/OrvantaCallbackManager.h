// OrvantaCallbackManager: sits on the "OrvantaManager" object and receives the SDK plug-in's
// messages (one text argument each), turning them into the registered init callbacks and
// listener calls. All its state is static; the bridge fills it.
#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/services/OrvantaSdk.h"

namespace brimble {

class OrvantaCallbackManager : public Extends<OrvantaCallbackManager, Component> {
 public:
  static inline Ref<OrvantaCallbackManager> Instance;  // the one receiving component
  static inline OrvantaSdk::SuccessCallback initSuccessDelegate;
  static inline OrvantaSdk::FailedCallback initFailedDelegate;
  static inline std::shared_ptr<OrvantaRewardedVideoListener> rewardedVideoListener;
  static inline std::shared_ptr<OrvantaInterstitialAdListener> interstitialAdListener;
  static inline std::shared_ptr<OrvantaNativeAdListener> nativeAdListener;

  static constexpr const char* kObjectName = "OrvantaManager";

  // Creation: the first becomes Instance and survives scene loads; a later one removes itself.
  void Awake() override;
  void OnDestroy() override;  // the registered one clears Instance

  // The plug-in's messages; the argument is the payload (a placement, a log text or JSON).
  void sdkLog(const std::string& message);
  void sdkInitSuccess(const std::string& message);
  void sdkInitFailed(const std::string& message);
  void rewardedVideoDidAppear(const std::string& placement);
  void rewardedVideoDidFailToPlay(const std::string& placement);
  void rewardedVideoDidReceiveTap(const std::string& placement);
  void rewardedVideoDidDisappear(const std::string& placement);
  void rewardedVideoDidFinishPlay(const std::string& placement);
  void interstitialDidAppear(const std::string& placement);
  void interstitialDidReceiveTap(const std::string& placement);
  void interstitialDidDisappear(const std::string& placement);
  void onNativeAdDidShown(const std::string& placement);
  void onNativeAdDismissed(const std::string& placement);
  void onNativeAdClicked(const std::string& placement);

  // Reads an error record from the plug-in's JSON, members by name; false when the text is no
  // JSON object (members missing or of another type keep their defaults).
  static bool ParseError(const std::string& json, OrvantaSDKError& out);
};

}  // namespace brimble
