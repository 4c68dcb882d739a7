// The game-side bridge to the publisher's native SDK plug-in: OrvantaSdk turns each operation
// into a static call on a plug-in class; the plug-in's events come back as named messages to
// the "OrvantaManager" object (OrvantaCallbackManager), which hands them to the listeners and
// callbacks registered here.
//
// [SECTION] records and positions  [SECTION] listeners  [SECTION] bridge
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace brimble {

//-----------------------------------------------------------------------------
// [SECTION] records and positions
//-----------------------------------------------------------------------------
struct InitSuccessResult {};

// Filled from the plug-in's JSON by member name.
struct OrvantaSDKError {
  std::string errorDomain;
  int domainCode = 0;
  std::string domainMessage;
  int clientCode = 0;
  std::string clientMessage;
  std::string exception;
};

enum class BannerADPosition { bottomCenter = 0, topCenter = 1 };
enum class SDKNavtiveAdPosition { bottomCenter = 0, topCenter = 1 };

// The event parameters: keys and values in the order they were added.
using StringDictionary = std::vector<std::pair<std::string, std::string>>;

//-----------------------------------------------------------------------------
// [SECTION] listeners
//-----------------------------------------------------------------------------
// gameEntry is the placement name.
class OrvantaRewardedVideoListener {
 public:
  virtual ~OrvantaRewardedVideoListener() = default;
  virtual void onRewardedVideoStarted(const std::string& gameEntry) = 0;
  virtual void onRewardedVideoPlaybackError(const std::string& gameEntry, int errorCode,
                                            const std::string& msg) = 0;
  virtual void onRewardedVideoClicked(const std::string& gameEntry) = 0;
  virtual void onRewardedVideoClosed(const std::string& gameEntry) = 0;
  virtual void onRewardedVideoCompleted(const std::string& gameEntry) = 0;  // reward earned
};

class OrvantaInterstitialAdListener {
 public:
  virtual ~OrvantaInterstitialAdListener() = default;
  virtual void onInterstitialShown(const std::string& gameEntry) = 0;
  virtual void onInterstitialClicked(const std::string& gameEntry) = 0;
  virtual void onInterstitialDismissed(const std::string& gameEntry) = 0;
};

class OrvantaNativeAdListener {
 public:
  virtual ~OrvantaNativeAdListener() = default;
  virtual void onNativeAdDidShown(const std::string& gameEntry) = 0;
  virtual void onNativeAdDismissed(const std::string& gameEntry) = 0;
  virtual void onNativeAdClicked(const std::string& gameEntry) = 0;
};

//-----------------------------------------------------------------------------
// [SECTION] bridge
//-----------------------------------------------------------------------------
class OrvantaBase {
 public:
  static inline const std::string PLUGIN_SDK_VERSION = "1.0.0";
  virtual ~OrvantaBase() = default;
};

// The platform half: which plug-in class serves each role.
class OrvantaAndroid : public OrvantaBase {
 protected:
  static const char* EntryClass();   // "init"
  static const char* SdkClass();     // ads
  static const char* EventsClass();  // "logCustomEvent"
};

class OrvantaSdk : public OrvantaAndroid {
 public:
  using SuccessCallback = std::function<void(InitSuccessResult)>;
  using FailedCallback = std::function<void(OrvantaSDKError)>;

  // The one bridge. The first use logs the plug-in version and creates the "OrvantaManager"
  // object that receives the plug-in's messages.
  static OrvantaSdk& getInstance();

  // Stores both callbacks, then asks the plug-in to initialise; the outcome comes as a message.
  void init(const std::string& gameContentVersion, SuccessCallback success, FailedCallback failed);
  // Each replaces the listener of its kind; no native call.
  void setRewardedVideoListener(std::shared_ptr<OrvantaRewardedVideoListener> listener);
  void setInterstitialAdListener(std::shared_ptr<OrvantaInterstitialAdListener> listener);
  void setNativeAdListener(std::shared_ptr<OrvantaNativeAdListener> listener);

  bool hasRewardedVideo(const std::string& gameEntry);
  void showRewardVideoAd(const std::string& gameEntry);  // does not test availability
  bool hasInterstitial(const std::string& gameEntry);
  void showInterstitialAd(const std::string& gameEntry);
  void showBanner(BannerADPosition position);
  void dismissBanner();
  void showNativeAdFixed(const std::string& gameEntry, SDKNavtiveAdPosition position,
                         float spacing);
  void closeNativeAd(const std::string& gameEntry);
  // Records an analytics event. `data` may be null: an empty map is sent then.
  void logCustomEvent(const std::string& eventName, const StringDictionary* data);

  // The bridge's start-up: logs the plug-in version and creates the "OrvantaManager" object with
  // its receiving component, warning when a component placed in the scene beforehand stays the
  // registered one. Runs on first use, and again whenever the receiver is gone (a cleared scene).
  static void InitCallbackManager();

 private:
  OrvantaSdk() = default;
};

}  // namespace brimble
