// The receiving end of the SDK plug-in's messages.
#include "game/services/OrvantaCallbackManager.h"

#include <nlohmann/json.hpp>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/files/Log.h"

namespace brimble {

namespace {
using M = OrvantaCallbackManager;
// Takes the SDK plug-in's messages and hands each to the matching delegate or listener. One
// persistent instance receives them, and each message carries a single text: a placement for ad
// events, JSON for a failed init. Delegates and listeners are looked up when a message arrives, so
// they must be set beforehand; a message that finds none is dropped.
const TypeRegistration<M> reg("OrvantaCallbackManager", [](auto& t) {
  // The strings are the registered names and do not follow the C++ identifiers: when a method is
  // renamed, its string has to stay as it is.
  t.Method("sdkLog", &M::sdkLog)
      .Method("sdkInitSuccess", &M::sdkInitSuccess)
      .Method("sdkInitFailed", &M::sdkInitFailed)
      .Method("rewardedVideoDidAppear", &M::rewardedVideoDidAppear)
      .Method("rewardedVideoDidFailToPlay", &M::rewardedVideoDidFailToPlay)
      .Method("rewardedVideoDidReceiveTap", &M::rewardedVideoDidReceiveTap)
      .Method("rewardedVideoDidDisappear", &M::rewardedVideoDidDisappear)
      .Method("rewardedVideoDidFinishPlay", &M::rewardedVideoDidFinishPlay)
      .Method("interstitialDidAppear", &M::interstitialDidAppear)
      .Method("interstitialDidReceiveTap", &M::interstitialDidReceiveTap)
      .Method("interstitialDidDisappear", &M::interstitialDidDisappear)
      .Method("onNativeAdDidShown", &M::onNativeAdDidShown)
      .Method("onNativeAdDismissed", &M::onNativeAdDismissed)
      .Method("onNativeAdClicked", &M::onNativeAdClicked);
});
}  // namespace

void OrvantaCallbackManager::Awake() {
  if (!Instance) {
    Instance = this;
    // Messages may arrive after a scene change, so the receiver has to survive scene loads.
    Scene::Get().DontDestroyOnLoad(Object());
  } else if (Instance.get() != this) {
    // A later copy gives way to the first. The component is passed here, not its object.
    Scene::Get().Destroy(this);
  }
}

void OrvantaCallbackManager::OnDestroy() {
  // A discarded duplicate comes through here too and must not clear the slot of the instance in
  // use.
  if (Instance.get() == this) Instance.Reset();
}

void OrvantaCallbackManager::sdkLog(const std::string& message) {
  Log::Line(message);
}

void OrvantaCallbackManager::sdkInitSuccess(const std::string&) {
  if (initSuccessDelegate) initSuccessDelegate(InitSuccessResult{});
}

// Reads an error from JSON text. Text that does not parse, or parses to something other than an
// object, such as [1], returns false and leaves out untouched.
bool OrvantaCallbackManager::ParseError(const std::string& json, OrvantaSDKError& out) {
  // The false turns off parse exceptions; bad text yields a discarded value, which the next line
  // tests.
  nlohmann::json j = nlohmann::json::parse(json, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return false;
  auto text = [&](const char* k, std::string& v) {
    // A missing or wrongly typed field is skipped and keeps its default: a clientCode sent as "7"
    // in quotes is not read as a number.
    if (auto it = j.find(k); it != j.end() && it->is_string()) v = it->get<std::string>();
  };
  auto number = [&](const char* k, int& v) {
    if (auto it = j.find(k); it != j.end() && it->is_number_integer()) v = it->get<int>();
  };
  // Reset first, so a reused struct keeps nothing from an earlier error.
  out = OrvantaSDKError{};
  text("errorDomain", out.errorDomain);
  number("domainCode", out.domainCode);
  text("domainMessage", out.domainMessage);
  number("clientCode", out.clientCode);
  text("clientMessage", out.clientMessage);
  text("exception", out.exception);
  return true;
}

void OrvantaCallbackManager::sdkInitFailed(const std::string& message) {
  OrvantaSDKError error;
  if (!ParseError(message, error)) {
    // With no readable error there is nothing to pass on, so the message ends in the log and
    // initFailedDelegate is not called.
    Log::Line("sdkInitFailed2: error null");
    return;
  }
  Log::Line("sdkInitFailed1: " + error.clientMessage);
  if (initFailedDelegate) initFailedDelegate(error);
}

void OrvantaCallbackManager::rewardedVideoDidAppear(const std::string& placement) {
  // Works on a local copy, as the other forwarders do, so a handler that registers another
  // listener does not change the one this call runs on.
  if (auto l = rewardedVideoListener) l->onRewardedVideoStarted(placement);
}
void OrvantaCallbackManager::rewardedVideoDidFailToPlay(const std::string& placement) {
  // The message brings only the placement, so the code and text are the same for every failure and
  // the listener cannot tell causes apart.
  if (auto l = rewardedVideoListener) l->onRewardedVideoPlaybackError(placement, 1, "error");
}
void OrvantaCallbackManager::rewardedVideoDidReceiveTap(const std::string& placement) {
  if (auto l = rewardedVideoListener) l->onRewardedVideoClicked(placement);
}
void OrvantaCallbackManager::rewardedVideoDidDisappear(const std::string& placement) {
  if (auto l = rewardedVideoListener) l->onRewardedVideoClosed(placement);
}
// Finishing and disappearing are separate messages, and nothing here puts them in order, so the
// listener must cope with either coming first.
void OrvantaCallbackManager::rewardedVideoDidFinishPlay(const std::string& placement) {
  if (auto l = rewardedVideoListener) l->onRewardedVideoCompleted(placement);
}
void OrvantaCallbackManager::interstitialDidAppear(const std::string& placement) {
  if (auto l = interstitialAdListener) l->onInterstitialShown(placement);
}
void OrvantaCallbackManager::interstitialDidReceiveTap(const std::string& placement) {
  if (auto l = interstitialAdListener) l->onInterstitialClicked(placement);
}
void OrvantaCallbackManager::interstitialDidDisappear(const std::string& placement) {
  if (auto l = interstitialAdListener) l->onInterstitialDismissed(placement);
}
// Native ads have a listener of their own, so they are forwarded even when no rewarded or
// interstitial listener is set.
void OrvantaCallbackManager::onNativeAdDidShown(const std::string& placement) {
  if (auto l = nativeAdListener) l->onNativeAdDidShown(placement);
}
void OrvantaCallbackManager::onNativeAdDismissed(const std::string& placement) {
  if (auto l = nativeAdListener) l->onNativeAdDismissed(placement);
}
void OrvantaCallbackManager::onNativeAdClicked(const std::string& placement) {
  if (auto l = nativeAdListener) l->onNativeAdClicked(placement);
}

}  // namespace brimble
