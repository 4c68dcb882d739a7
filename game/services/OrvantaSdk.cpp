// The SDK bridge: outgoing static calls on the plug-in's classes.
#include "game/services/OrvantaSdk.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/files/Log.h"
#include "engine/platform/plugins/NativeCall.h"
#include "game/services/OrvantaCallbackManager.h"

namespace brimble {

// The plug-in's classes, as it registers them.
const char* OrvantaAndroid::EntryClass() {
  return "com.orvanta.sdk.OrvantaPlugin";
}
const char* OrvantaAndroid::SdkClass() {
  return "com.orvanta.sdk.OrvantaAds";
}
const char* OrvantaAndroid::EventsClass() {
  return "com.orvanta.sdk.OrvantaEvents";
}

void OrvantaSdk::InitCallbackManager() {
  // The version line is logged before the object exists, so it appears even when a component
  // already in the scene keeps the registration.
  Log::Line("InitCallbackManager");
  Log::Line("PluginSDK-version-" + PLUGIN_SDK_VERSION);
  // The plug-in addresses its messages to an object by name, so this object has to carry
  // kObjectName exactly.
  SceneObject* o = Scene::Get().CreateObject(OrvantaCallbackManager::kObjectName);
  auto* c = o->AddComponent<OrvantaCallbackManager>();
  // This relies on a new component having entered itself in Instance by the time AddComponent
  // returns. Another value means an earlier component kept the place; c is only compared here,
  // since a later component removes itself.
  if (OrvantaCallbackManager::Instance.get() != c)
    Log::Warn("OrvantaSdk",
              "an OrvantaCallbackManager was already placed in the scene; remove it, "
              "the bridge makes its own");
}

OrvantaSdk& OrvantaSdk::getInstance() {
  // The bridge is created once and kept until the process ends, while the receiver belongs to the
  // scene and can go at any time. That is why the two are tested separately.
  static OrvantaSdk* sdk = nullptr;
  if (!sdk) {
    sdk = new OrvantaSdk();
    InitCallbackManager();
  } else if (!OrvantaCallbackManager::Instance) {
    // The listeners and init callbacks are static members of the manager class rather than part of
    // the lost component, so a new receiver can work with those already registered.
    InitCallbackManager();
  }
  return *sdk;
}

void OrvantaSdk::init(const std::string& gameContentVersion, SuccessCallback success,
                      FailedCallback failed) {
  // Both callbacks are in place before the native call, so an outcome that arrives at once already
  // finds them. A second init replaces both.
  OrvantaCallbackManager::initSuccessDelegate = std::move(success);
  OrvantaCallbackManager::initFailedDelegate = std::move(failed);
  native::ClassHandle(EntryClass()).CallStatic("init", {gameContentVersion});
}

void OrvantaSdk::setRewardedVideoListener(std::shared_ptr<OrvantaRewardedVideoListener> listener) {
  // The static holds a share of the listener until the next call, so it can outlive the caller's
  // own pointer. Passing null leaves no listener of this kind.
  OrvantaCallbackManager::rewardedVideoListener = std::move(listener);
}
void OrvantaSdk::setInterstitialAdListener(
    std::shared_ptr<OrvantaInterstitialAdListener> listener) {
  OrvantaCallbackManager::interstitialAdListener = std::move(listener);
}
void OrvantaSdk::setNativeAdListener(std::shared_ptr<OrvantaNativeAdListener> listener) {
  OrvantaCallbackManager::nativeAdListener = std::move(listener);
}

bool OrvantaSdk::hasRewardedVideo(const std::string& gameEntry) {
  return native::ClassHandle(SdkClass()).CallStaticBool("hasRewardedVideo", {gameEntry});
}
void OrvantaSdk::showRewardVideoAd(const std::string& gameEntry) {
  // The plug-in's method is "showVideoAd", unlike the name on this side; it is looked up by that
  // string, so the two names must not be aligned here alone.
  native::ClassHandle(SdkClass()).CallStatic("showVideoAd", {gameEntry});
}
bool OrvantaSdk::hasInterstitial(const std::string& gameEntry) {
  return native::ClassHandle(SdkClass()).CallStaticBool("hasInterstitial", {gameEntry});
}
void OrvantaSdk::showInterstitialAd(const std::string& gameEntry) {
  native::ClassHandle(SdkClass()).CallStatic("showInterstitialAd", {gameEntry});
}
void OrvantaSdk::showBanner(BannerADPosition position) {
  // The position crosses over as its number, 0 for the bottom and 1 for the top, so the enum's
  // values are part of the contract with the plug-in.
  native::ClassHandle(SdkClass()).CallStatic("showBanner", {static_cast<int>(position)});
}
void OrvantaSdk::dismissBanner() {
  native::ClassHandle(SdkClass()).CallStatic("dismissBanner");
}
void OrvantaSdk::showNativeAdFixed(const std::string& gameEntry, SDKNavtiveAdPosition position,
                                   float spacing) {
  native::ClassHandle(SdkClass())
      .CallStatic("showNativeAdFixed", {gameEntry, static_cast<int>(position), spacing});
}
void OrvantaSdk::closeNativeAd(const std::string& gameEntry) {
  native::ClassHandle(SdkClass()).CallStatic("closeNativeAd", {gameEntry});
}

void OrvantaSdk::logCustomEvent(const std::string& eventName, const StringDictionary* data) {
  // The map is made before the null test so that the event call has a map to pass in either case.
  std::shared_ptr<native::NativeObject> map =
      native::NewObject(native::NativeObject::kHashMapClass);
  if (!data) {
    Log::Line("static logCustomEvent data is null");
  } else {
    Log::Line("static logCustomEvent data not null");
    // The list may repeat a key but a hash map cannot: the pairs "level"/"1" and then "level"/"2"
    // arrive as level = 2. The order of the list is not kept either.
    for (const auto& [key, value] : *data)
      map->Call("put", native::NativeObject::kPutSignature, {std::string(key), std::string(value)});
  }
  native::ClassHandle(EventsClass()).CallStatic("logCustomEvent", {eventName, map});
}

}  // namespace brimble
