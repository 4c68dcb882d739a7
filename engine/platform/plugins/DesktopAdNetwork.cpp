// The desktop house-ad network: plug-in classes, fill, timings, messages and the events file.
#include "engine/platform/plugins/DesktopAdNetwork.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Clock.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/files/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/plugins/DesktopAdOverlay.h"
#include "engine/platform/plugins/NativeCall.h"

namespace brimble {

namespace {

constexpr const char* kModule = "house-ads";

// How the network should behave, as chosen through the setters; what is happening right now is in
// State. Only Reset replaces both.
struct Settings {
  DesktopAdNetwork::Fill fill = DesktopAdNetwork::Fill::Always;
  float reloadSeconds = 8.f;
  float videoSeconds = 5.f;
  float initDelay = 0.3f;
  bool initFails = false;
  // One-shot: the next refusal for this reason clears it again.
  bool failNextVideo = false;
  int autoClose = -1;  // -1: follow Device::Headless()
  int chinese = -1;    // -1: follow Device::Language()
  // Empty: EventsFile falls back to Device::DataFolder().
  std::filesystem::path dataFolder;
};

// What the network is doing now. There is one full-screen overlay at a time, while the banner and
// the native ad are tracked apart from it and can be up together with it.
struct State {
  bool initCalled = false;
  // Set only when Tick delivers a successful answer; whether ads can be shown hangs on initCalled
  // instead.
  bool initialised = false;
  float initLeft = -1;     // seconds until init answers; < 0 when not pending
  float videoReadyIn = 0;  // Reload fill: seconds until the next video is loaded
  float interReadyIn = 0;
  DesktopAdNetwork::Overlay showing = DesktopAdNetwork::Overlay::None;
  std::string placement;  // of the shown overlay
  float elapsed = 0;      // seconds the overlay has been up
  double shownAt = 0;     // unscaled seconds since start when the overlay came up
  bool banner = false;
  int bannerPosition = 0;
  bool native = false;
  int nativePosition = 1;
  float nativeSpacing = 0;
  std::string nativePlacement;
};

// Shared by the plug-in methods, the setters and Tick with no lock, so the calls belong on one
// thread.
Settings settings;
State state;
constexpr float kInterstitialAutoClose = 2.f;  // headless: how long an interstitial stays up

// The one way back to the game: `message` names what happened, and the payload is a placement, a
// text, a JSON object or empty.
void Send(const char* message, const std::string& payload) {
  Scene::Get().SendMessage(DesktopAdNetwork::kReceiver, message, payload);
}

bool AutoClose() {
  return settings.autoClose < 0 ? Device::Headless() : settings.autoClose == 1;
}

// Whether an ad whose reload timer reads `readyIn` can be shown now. Ads are loaded from the
// "init" call on, so the game's first poll right after it sees them.
bool AdReady(float readyIn) {
  if (!state.initCalled || settings.initFails) return false;
  switch (settings.fill) {
    case DesktopAdNetwork::Fill::Always:
      return true;
    case DesktopAdNetwork::Fill::Never:
      return false;
    case DesktopAdNetwork::Fill::Reload:
      return readyIn <= 0;
  }
  // Reached only by a value outside the enumerators, which reads as no ad.
  return false;
}
bool VideoReady() {
  return AdReady(state.videoReadyIn);
}
bool InterReady() {
  return AdReady(state.interReadyIn);
}

void CloseOverlay() {
  // A network loads the next ad once the shown one is gone.
  if (settings.fill == DesktopAdNetwork::Fill::Reload) {
    // Reads which ad is closing, so it must come before `showing` is cleared. Only that kind
    // starts its wait; the other kind's timer is left as it was.
    if (state.showing == DesktopAdNetwork::Overlay::Video)
      state.videoReadyIn = settings.reloadSeconds;
    else
      state.interReadyIn = settings.reloadSeconds;
  }
  state.showing = DesktopAdNetwork::Overlay::None;
  state.elapsed = 0;
  DesktopAdOverlay::Sync();
}

//-----------------------------------------------------------------------------
// The plug-in's static methods
//-----------------------------------------------------------------------------
native::Result Init(const native::Args& a) {
  std::string version;
  // Without a readable version this call changes nothing, and no answer is scheduled.
  if (!native::ArgText(a, 0, version, "OrvantaPlugin.init")) return {};
  // Diagnostics travel the way a phone plug-in's do: as a message the game's bridge logs.
  Send("sdkLog", std::string(kModule) + ": init, content version " + version);
  state.initCalled = true;
  // Only starts the countdown; Tick sends the success or failure. Another init call starts it
  // afresh, so the answer comes again.
  state.initLeft = settings.initDelay;
  return {};
}

// The placement must be present but does not affect the answer: all placements share one video.
// False while any overlay is up, even with a video loaded.
native::Result HasRewardedVideo(const native::Args& a) {
  std::string placement;
  if (!native::ArgText(a, 0, placement, "OrvantaAds.hasRewardedVideo")) return false;
  return VideoReady() && state.showing == DesktopAdNetwork::Overlay::None;
}

// Refusals after the argument check are reported with rewardedVideoDidFailToPlay, so a game
// waiting on the video hears the outcome; an interstitial's refusal sends nothing.
native::Result ShowVideoAd(const native::Args& a) {
  std::string placement;
  if (!native::ArgText(a, 0, placement, "OrvantaAds.showVideoAd")) return {};
  if (state.showing != DesktopAdNetwork::Overlay::None) {
    Log::Warn(kModule, "a video was asked for while an ad is on screen");
    Send("rewardedVideoDidFailToPlay", placement);
    return {};
  }
  if (!VideoReady() || settings.failNextVideo) {
    if (settings.failNextVideo) Log::Line(std::string(kModule) + ": video fails to play, as asked");
    // Spent here even if the video was also not loaded; the refusal above, for an ad already on
    // screen, leaves it standing.
    settings.failNextVideo = false;
    Send("rewardedVideoDidFailToPlay", placement);
    return {};
  }
  // The state is complete before the message goes out, so code that the message runs would find
  // the video already showing.
  state.showing = DesktopAdNetwork::Overlay::Video;
  state.placement = placement;
  state.elapsed = 0;
  // Kept beside `elapsed` because the two serve different clocks: `elapsed` adds up Tick's seconds
  // for the video's length, while this is compared with a press time in TouchAd.
  state.shownAt = Time::unscaledTime;
  Send("rewardedVideoDidAppear", placement);
  DesktopAdOverlay::Sync();
  return {};
}

native::Result HasInterstitial(const native::Args& a) {
  std::string placement;
  if (!native::ArgText(a, 0, placement, "OrvantaAds.hasInterstitial")) return false;
  return InterReady() && state.showing == DesktopAdNetwork::Overlay::None;
}

native::Result ShowInterstitialAd(const native::Args& a) {
  std::string placement;
  if (!native::ArgText(a, 0, placement, "OrvantaAds.showInterstitialAd")) return {};
  if (state.showing != DesktopAdNetwork::Overlay::None || !InterReady())
    return {};  // silently nothing
  state.showing = DesktopAdNetwork::Overlay::Interstitial;
  state.placement = placement;
  state.elapsed = 0;
  state.shownAt = Time::unscaledTime;
  Send("interstitialDidAppear", placement);
  DesktopAdOverlay::Sync();
  return {};
}

native::Result ShowBanner(const native::Args& a) {
  int position = 0;
  if (!native::ArgInt(a, 0, position, "OrvantaAds.showBanner")) return {};
  // An unknown position is refused before any state changes, so a banner already up stays where it
  // is.
  if (position != 0 && position != 1) {
    Log::Error(kModule, "showBanner: unknown position " + std::to_string(position));
    return {};
  }
  state.banner = true;
  state.bannerPosition = position;
  DesktopAdOverlay::Sync();
  return {};
}

native::Result DismissBanner(const native::Args&) {
  state.banner = false;
  DesktopAdOverlay::Sync();
  return {};
}

// Calling it again while the ad is up moves it and takes the new spacing and placement, but
// reports onNativeAdDidShown only the first time.
native::Result ShowNativeAdFixed(const native::Args& a) {
  std::string placement;
  int position = 0;
  float spacing = 0;
  const char* where = "OrvantaAds.showNativeAdFixed";
  if (!native::ArgText(a, 0, placement, where) || !native::ArgInt(a, 1, position, where) ||
      !native::ArgFloat(a, 2, spacing, where))
    return {};
  if (position != 0 && position != 1) {
    Log::Error(kModule, "showNativeAdFixed: unknown position " + std::to_string(position));
    return {};
  }
  // Must be read before `native` is set, or the shown message would never be sent.
  const bool wasShown = state.native;
  state.native = true;
  state.nativePosition = position;
  state.nativeSpacing = spacing;
  state.nativePlacement = placement;
  if (!wasShown) Send("onNativeAdDidShown", placement);
  DesktopAdOverlay::Sync();
  return {};
}

native::Result CloseNativeAd(const native::Args& a) {
  std::string placement;
  if (!native::ArgText(a, 0, placement, "OrvantaAds.closeNativeAd")) return {};
  // There is a single native ad, so the given placement is not compared with the shown one;
  // closing when none is up sends no second dismissal.
  if (!state.native) return {};
  state.native = false;
  Send("onNativeAdDismissed", placement);
  DesktopAdOverlay::Sync();
  return {};
}

// Appends one JSON object per line, so earlier events stay as they are and the file can be read
// line by line.
native::Result LogCustomEvent(const native::Args& a) {
  std::string name;
  std::shared_ptr<native::NativeObject> map;
  const char* where = "OrvantaEvents.logCustomEvent";
  if (!native::ArgText(a, 0, name, where) || !native::ArgObject(a, 1, map, where)) return {};
  nlohmann::ordered_json line;
  line["time"] = LocalClock::Format(LocalClock::Now());
  line["event"] = name;
  // Made an object up front so that an event without parameters writes {} rather than null.
  line["params"] = nlohmann::ordered_json::object();
  for (const auto& [k, v] : map->Entries()) line["params"][k] = v;
  const std::filesystem::path file = DesktopAdNetwork::EventsFile();
  std::error_code ec;
  // The result in `ec` is not looked at: if the folder cannot be made, opening the file fails and
  // is logged below. The check skips a bare file name, which has no folder to make.
  if (!file.parent_path().empty()) std::filesystem::create_directories(file.parent_path(), ec);
  // Opened anew for each event and closed on return, so the line is handed to the system before
  // the game goes on.
  std::ofstream out(file, std::ios::app);
  if (!out) {
    Log::Error(kModule, "cannot write " + file.string() + "; event \"" + name + "\" not recorded");
    return {};
  }
  out << line.dump() << '\n';
  return {};
}

// Its initialiser registers the classes as the program's globals are set up, with no setup call. A
// new plug-in method can be called by name only once it is in its class's table here.
const bool registered = [] {
  native::RegisterClass(DesktopAdNetwork::kEntryClass, {{"init", Init}});
  native::RegisterClass(DesktopAdNetwork::kSdkClass, {{"hasRewardedVideo", HasRewardedVideo},
                                                      {"showVideoAd", ShowVideoAd},
                                                      {"hasInterstitial", HasInterstitial},
                                                      {"showInterstitialAd", ShowInterstitialAd},
                                                      {"showBanner", ShowBanner},
                                                      {"dismissBanner", DismissBanner},
                                                      {"showNativeAdFixed", ShowNativeAdFixed},
                                                      {"closeNativeAd", CloseNativeAd}});
  native::RegisterClass(DesktopAdNetwork::kEventsClass, {{"logCustomEvent", LogCustomEvent}});
  return true;
}();

}  // namespace

//-----------------------------------------------------------------------------
// Settings
//-----------------------------------------------------------------------------
void DesktopAdNetwork::SetFill(Fill fill, float reloadSeconds) {
  settings.fill = fill;
  settings.reloadSeconds = reloadSeconds;
  // Drops waits already running, so under Reload an ad is ready at once after init: with 20
  // seconds, the first wait starts only when an ad closes.
  state.videoReadyIn = state.interReadyIn = 0;
}
DesktopAdNetwork::Fill DesktopAdNetwork::GetFill() {
  return settings.fill;
}
float DesktopAdNetwork::ReloadSeconds() {
  return settings.reloadSeconds;
}
void DesktopAdNetwork::FailNextVideo() {
  settings.failNextVideo = true;
}
void DesktopAdNetwork::SetVideoSeconds(float seconds) {
  // Zero or less makes a video count as finished from the moment it appears.
  settings.videoSeconds = seconds > 0 ? seconds : 0;
}
float DesktopAdNetwork::VideoSeconds() {
  return settings.videoSeconds;
}
void DesktopAdNetwork::SetInitFails(bool fails) {
  settings.initFails = fails;
}
void DesktopAdNetwork::SetInitDelay(float seconds) {
  // Used by the next init call; a countdown already running keeps its time. Even 0 is answered
  // from Tick, not from inside init.
  settings.initDelay = seconds > 0 ? seconds : 0;
}
void DesktopAdNetwork::SetAutoClose(bool on) {
  settings.autoClose = on ? 1 : 0;
}
void DesktopAdNetwork::UseDefaultAutoClose() {
  settings.autoClose = -1;
}
void DesktopAdNetwork::SetChinese(bool chinese) {
  settings.chinese = chinese ? 1 : 0;
  DesktopAdOverlay::Sync();
}
void DesktopAdNetwork::UseDeviceLanguage() {
  settings.chinese = -1;  // shown from the overlay's next change on
}
bool DesktopAdNetwork::Chinese() {
  // A forced choice wins; the device's language is asked afresh on each call otherwise.
  if (settings.chinese >= 0) return settings.chinese == 1;
  const SystemLanguage l = Device::Language();
  return l == SystemLanguage::Chinese || l == SystemLanguage::ChineseSimplified ||
         l == SystemLanguage::ChineseTraditional;
}
void DesktopAdNetwork::SetDataFolder(std::filesystem::path folder) {
  settings.dataFolder = std::move(folder);
}

std::filesystem::path DesktopAdNetwork::EventsFile() {
  // Worked out per call, so a new data folder applies from the next event on.
  const std::filesystem::path folder =
      settings.dataFolder.empty() ? Device::DataFolder() : settings.dataFolder;
  return folder / kEventsFile;
}

void DesktopAdNetwork::Reset() {
  (void)registered;
  // Both are cleared before the overlay syncs, so it sees nothing showing. No messages are sent:
  // an ad that was up goes without a DidDisappear.
  settings = Settings{};
  state = State{};
  DesktopAdOverlay::Reset();
  DesktopAdOverlay::Sync();
}

//-----------------------------------------------------------------------------
// State
//-----------------------------------------------------------------------------
bool DesktopAdNetwork::Initialised() {
  return state.initialised;
}
DesktopAdNetwork::Overlay DesktopAdNetwork::Showing() {
  return state.showing;
}
float DesktopAdNetwork::VideoElapsed() {
  // An interstitial also counts up `elapsed`, but it reads as 0 here.
  return state.showing == Overlay::Video ? state.elapsed : 0;
}
bool DesktopAdNetwork::VideoFinished() {
  // Measured against the present setting, so changing the length during a video moves its end.
  return state.showing == Overlay::Video && state.elapsed >= settings.videoSeconds;
}
bool DesktopAdNetwork::BannerShown() {
  return state.banner;
}
int DesktopAdNetwork::BannerPosition() {
  // Keeps the last position after the banner is dismissed; ask BannerShown first.
  return state.bannerPosition;
}
bool DesktopAdNetwork::NativeShown() {
  return state.native;
}
int DesktopAdNetwork::NativePosition() {
  return state.nativePosition;
}
float DesktopAdNetwork::NativeSpacing() {
  return state.nativeSpacing;
}

//-----------------------------------------------------------------------------
// The player's hand
//-----------------------------------------------------------------------------
void DesktopAdNetwork::CloseAd() {
  // A copy, so that the messages of one close carry the same placement even if the first one's
  // handler changes the state.
  const std::string placement = state.placement;
  switch (state.showing) {
    case Overlay::None:
      return;
    case Overlay::Video:
      // A phone network reports the reward before the video's window goes away.
      if (VideoFinished()) Send("rewardedVideoDidFinishPlay", placement);
      // Sent with or without the reward: closed at 3 of 5 seconds, a video sends only this.
      Send("rewardedVideoDidDisappear", placement);
      break;
    case Overlay::Interstitial:
      Send("interstitialDidDisappear", placement);
      break;
  }
  // Last, so the ad still counts as showing while the messages go out, and a show request made
  // from one of them is refused.
  CloseOverlay();
}

void DesktopAdNetwork::ClickAd() {
  switch (state.showing) {
    case Overlay::None:
      return;
    case Overlay::Video:
      // A tapped video stays up and keeps running, unlike an interstitial.
      Send("rewardedVideoDidReceiveTap", state.placement);
      break;
    case Overlay::Interstitial:
      Send("interstitialDidReceiveTap", state.placement);
      CloseAd();  // an interstitial goes away at the first click
      break;
  }
}

void DesktopAdNetwork::TouchAd(double pressTime) {
  // `pressTime` is when the touch began, on the same clock as shownAt. For an ad up at 12.0 with a
  // guard of 1 second, a press at 12.4 is dropped and one at 13.0 counts.
  if (state.showing == Overlay::None) return;
  // A tap meant for the game (Next, reached for just as the ad came up) is not the player's
  // choice of the ad: real networks count none that began before the ad or in its first second.
  if (pressTime < state.shownAt + kClickGuardSeconds) {
    Log::Line(std::string(kModule) + ": a touch from the ad's first second is not a click");
    return;
  }
  ClickAd();
}

void DesktopAdNetwork::ClickNativeAd() {
  if (state.native) Send("onNativeAdClicked", state.nativePlacement);
}

void DesktopAdNetwork::Tick(float seconds) {
  // Pending includes exactly 0, and the answer needs a value below it: a delay of 0.3 with ticks
  // of 0.25 goes to 0.05, then to -0.2 and answers. Being negative then keeps it from answering
  // again.
  if (state.initLeft >= 0) {
    state.initLeft -= seconds;
    if (state.initLeft < 0) {
      if (settings.initFails) {
        // A list made up only of name and value pairs becomes a JSON object, not an array.
        nlohmann::ordered_json e{{"errorDomain", "house-ads"},
                                 {"domainCode", 503},
                                 {"domainMessage", "no house ads configured"},
                                 {"clientCode", 1},
                                 {"clientMessage", "house-ad network switched off"},
                                 {"exception", ""}};
        Send("sdkInitFailed", e.dump());
      } else {
        state.initialised = true;
        Send("sdkInitSuccess", "");
      }
    }
  }
  // Both waits run on while an ad is up. They are lowered before the close below, so a wait
  // started in this tick keeps its full length until the next.
  if (state.videoReadyIn > 0) state.videoReadyIn -= seconds;
  if (state.interReadyIn > 0) state.interReadyIn -= seconds;
  if (state.showing == Overlay::None) return;
  state.elapsed += seconds;
  const bool done =
      state.showing == Overlay::Video ? VideoFinished() : state.elapsed >= kInterstitialAutoClose;
  // Without auto-close a finished video stays up until CloseAd is called, with its reward sent
  // only then.
  if (done && AutoClose()) CloseAd();
  DesktopAdOverlay::Sync();
}

}  // namespace brimble
