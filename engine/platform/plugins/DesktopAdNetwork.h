// The publisher's ad and analytics plug-in, desktop edition: a house-ad network speaking the
// phone plug-in's calls and messages, so the game's bridge runs unchanged. It registers three
// plug-in classes with the native-call layer, answers "init" a moment later, fills rewarded
// videos and interstitials by a fill setting, shows them as full-screen overlays, shows the
// banner and the native ad, and appends each analytics event to analytics.jsonl in the data
// folder. Every event goes back to "OrvantaManager" as a named message, delivered between frames.
//
// [SECTION] class names  [SECTION] settings  [SECTION] state  [SECTION] the player's hand
#pragma once
#include <filesystem>
#include <string>

namespace brimble {

class DesktopAdNetwork {
 public:
  //---------------------------------------------------------------------------
  // [SECTION] class names (as the game's bridge opens them)
  //---------------------------------------------------------------------------
  static constexpr const char* kEntryClass = "com.orvanta.sdk.OrvantaPlugin";   // init
  static constexpr const char* kSdkClass = "com.orvanta.sdk.OrvantaAds";        // ads
  static constexpr const char* kEventsClass = "com.orvanta.sdk.OrvantaEvents";  // analytics
  static constexpr const char* kReceiver = "OrvantaManager";                    // where messages go
  static constexpr const char* kEventsFile = "analytics.jsonl";

  //---------------------------------------------------------------------------
  // [SECTION] settings (command line, scripts, tests)
  //---------------------------------------------------------------------------
  enum class Fill {
    Always,  // a video and an interstitial are always ready
    Never,   // nothing is ever ready
    Reload,  // ready again a reload delay after each shown ad has closed
  };
  static void SetFill(Fill fill, float reloadSeconds = 8.f);
  static Fill GetFill();
  static float ReloadSeconds();
  static void FailNextVideo();                 // the next shown video fails to play
  static void SetVideoSeconds(float seconds);  // length of a rewarded video (default 5)
  static float VideoSeconds();
  static void SetInitFails(bool fails);     // "init" answers "sdkInitFailed" (default false)
  static void SetInitDelay(float seconds);  // how long "init" takes (default 0.3 s)
  // Headless runs close a finished video and an interstitial by themselves (a window waits for
  // the player's click). Default: Device::Headless().
  static void SetAutoClose(bool on);
  static void UseDefaultAutoClose();
  // The language the house ads speak: the game's own, which it sets when it chooses its texts.
  // Default: Chinese for a Chinese device language, English for any other, as the game does.
  static void SetChinese(bool chinese);
  static void UseDeviceLanguage();
  static bool Chinese();
  // Where analytics.jsonl goes. Default: Device::DataFolder().
  static void SetDataFolder(std::filesystem::path folder);
  static std::filesystem::path EventsFile();
  // Back to the defaults: always fill, 5 s videos, no failures, nothing shown, not initialised.
  static void Reset();

  //---------------------------------------------------------------------------
  // [SECTION] state
  //---------------------------------------------------------------------------
  enum class Overlay { None, Video, Interstitial };
  static bool Initialised();
  static Overlay Showing();
  static float VideoElapsed();  // seconds the shown video has played
  static bool VideoFinished();  // the shown video has played its whole length
  static bool BannerShown();
  static int BannerPosition();  // 0 bottom centre, 1 top centre
  static bool NativeShown();
  static int NativePosition();
  static float NativeSpacing();  // UI units between the edge and the card

  //---------------------------------------------------------------------------
  // [SECTION] the player's hand (the overlay's buttons call these; so can scripts)
  //---------------------------------------------------------------------------
  static void CloseAd();        // the close button: finishes a played video, or closes early
  static void ClickAd();        // a tap on the ad itself
  static void ClickNativeAd();  // a tap on the native-ad card
  // A finished touch on the ad that was pressed at `pressTime` (unscaled seconds since start): a
  // click unless it began before the overlay came up or within kClickGuardSeconds of it.
  static void TouchAd(double pressTime);
  static constexpr float kClickGuardSeconds = 1.f;

  // Advances the network by `seconds` of real time; the frame hook calls it once per frame.
  static void Tick(float seconds);
};

}  // namespace brimble
