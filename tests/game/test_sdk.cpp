// The SDK bridge and the native-call layer: outgoing calls, incoming messages, listeners, init
// callbacks and the analytics map.
#include "game/services/OrvantaSdk.h"
#include "tests/game/test_sdk_fixture.h"

namespace brimble::test {
namespace {

// Exercises the bridge in both directions. Outgoing calls are observed through the native call
// history, the log and the analytics file. Incoming ones are imitated by sending named messages to
// the scene object "OrvantaManager", or come from the desktop plug-in itself, and end in a
// listener or an init callback. Messages are checked after at least one frame, so a test sends,
// steps frames, then asserts. The fixture resets the listener and callback statics around each
// test, so none carries over.
class RecordingVideoListener : public OrvantaRewardedVideoListener {
 public:
  std::vector<std::string> calls;
  void onRewardedVideoStarted(const std::string& p) override { calls.push_back("started " + p); }
  void onRewardedVideoPlaybackError(const std::string& p, int code,
                                    const std::string& msg) override {
    calls.push_back("error " + p + " " + std::to_string(code) + " " + msg);
  }
  void onRewardedVideoClicked(const std::string& p) override { calls.push_back("clicked " + p); }
  void onRewardedVideoClosed(const std::string& p) override { calls.push_back("closed " + p); }
  void onRewardedVideoCompleted(const std::string& p) override {
    calls.push_back("completed " + p);
  }
};

class SdkTest : public ServicesTest {
 protected:
  // Finds the receiver by object name, so a test has to create it first, through getInstance() or
  // a call made on it.
  static void Message(const std::string& name, const std::string& payload) {
    Scene::Get().SendMessage("OrvantaManager", name, payload);
  }
};

TEST_F(SdkTest, NativeLayerLogsUnknownClassesMethodsAndArgumentsWithoutCrashing) {
  Log::Capture log;
  {
    // An unknown class still gives a handle that can be called: Valid() is false, a bool call
    // answers false, and the reason goes to the log.
    native::ClassHandle missing("com.nowhere.Nothing");
    EXPECT_FALSE(missing.Valid());
    EXPECT_FALSE(missing.CallStaticBool("hasRewardedVideo", {std::string("wheel")}));
  }
  native::ClassHandle ads(DesktopAdNetwork::kSdkClass);
  EXPECT_TRUE(ads.Valid());
  // An unknown method yields the empty alternative of the result variant instead of throwing.
  EXPECT_TRUE(std::holds_alternative<std::monostate>(ads.CallStatic("dance")));
  EXPECT_FALSE(ads.CallStaticBool("hasRewardedVideo", {42}));  // wrong kind of argument
  EXPECT_FALSE(ads.CallStaticBool("hasRewardedVideo"));        // missing argument
  EXPECT_TRUE(log.Has("native: error: no plug-in class \"com.nowhere.Nothing\""));
  EXPECT_TRUE(log.Has(
      "native: error: class \"com.orvanta.sdk.OrvantaAds\" has no static method \"dance\""));
  EXPECT_TRUE(
      log.Has("native: error: OrvantaAds.hasRewardedVideo: argument 1 should be text, not int"));
  EXPECT_TRUE(log.Has("native: error: OrvantaAds.hasRewardedVideo: argument 1 (text) is missing"));
  EXPECT_EQ(native::NewObject("java.util.ArrayList"), nullptr);
}

TEST_F(SdkTest, HandlesAreReleasedAfterEveryBridgeCall) {
  OrvantaSdk& sdk = OrvantaSdk::getInstance();
  sdk.hasRewardedVideo("wheel");
  sdk.showBanner(BannerADPosition::bottomCenter);
  sdk.logCustomEvent("x", nullptr);
  // Zero means the three calls gave back every handle they opened, including on the path with a
  // null dictionary.
  EXPECT_EQ(native::OpenHandleCount(), 0);
  // Entries hold class and method without arguments, in call order. getInstance() adds none of its
  // own, so these three are the whole list.
  EXPECT_EQ(native::CallHistory(),
            (std::vector<std::string>{"com.orvanta.sdk.OrvantaAds.hasRewardedVideo",
                                      "com.orvanta.sdk.OrvantaAds.showBanner",
                                      "com.orvanta.sdk.OrvantaEvents.logCustomEvent"}));
}

TEST_F(SdkTest, OnlyTheLastRegisteredListenerReceivesVideoMessages) {
  auto first = std::make_shared<RecordingVideoListener>();
  auto second = std::make_shared<RecordingVideoListener>();
  OrvantaSdk::getInstance().setRewardedVideoListener(first);
  OrvantaSdk::getInstance().setRewardedVideoListener(second);
  EXPECT_TRUE(native::CallHistory().empty()) << "registering a listener makes no native call";
  Message("rewardedVideoDidAppear", "wheel");
  Message("rewardedVideoDidFailToPlay", "wheel");
  Frames(1);
  EXPECT_TRUE(first->calls.empty());
  // The failure message carries only the placement. The code 1 and the text "error" are filled in
  // on the receiving side.
  EXPECT_EQ(second->calls, (std::vector<std::string>{"started wheel", "error wheel 1 error"}));
}

TEST_F(SdkTest, EveryVideoMessageReachesItsListenerOperation) {
  auto l = std::make_shared<RecordingVideoListener>();
  OrvantaSdk::getInstance().setRewardedVideoListener(l);
  const std::pair<const char*, const char*> table[] = {
      {"rewardedVideoDidAppear", "started p"},
      {"rewardedVideoDidFailToPlay", "error p 1 error"},
      {"rewardedVideoDidReceiveTap", "clicked p"},
      {"rewardedVideoDidDisappear", "closed p"},
      {"rewardedVideoDidFinishPlay", "completed p"},
  };
  for (const auto& [message, expected] : table) {
    // Emptying the list per row makes the comparison cover this message alone, so a handler that
    // also fired a second operation would fail its row.
    l->calls.clear();
    Message(message, "p");
    Frames(1);
    EXPECT_EQ(l->calls, std::vector<std::string>{expected}) << message;
  }
}

TEST_F(SdkTest, MessagesWithoutAListenerOfTheirKindDoNothing) {
  // Makes the receiver but sets no listener, so the messages have somewhere to arrive and find
  // nobody to tell.
  OrvantaSdk::getInstance();
  Log::Capture log;
  // One message each for rewarded video, interstitial, native ad and init, because each kind has
  // its own static to be found empty.
  for (const char* m : {"rewardedVideoDidFinishPlay", "interstitialDidAppear", "onNativeAdClicked",
                        "sdkInitSuccess"})
    Message(m, "wheel");
  Frames(1);
  for (const auto& line : log.Lines()) EXPECT_EQ(line.find("warning"), std::string::npos) << line;
}

TEST_F(SdkTest, InitFailureReadsTheErrorRecordAndABadPayloadOnlyLogs) {
  int failures = 0, successes = 0;
  OrvantaSDKError got;
  OrvantaSdk::getInstance().init(
      "1.0", [&](InitSuccessResult) { ++successes; },
      [&](OrvantaSDKError e) {
        ++failures;
        got = e;
      });
  Log::Capture log;
  // Empty text, text that is not JSON, a JSON null, an array and a cut-off object: none of them
  // yields an error record.
  for (const char* bad : {"", "not json", "null", "[1,2]", "{\"clientMessage\":"})
    Message("sdkInitFailed", bad);
  Frames(1);
  // Five payloads give five log lines and no callback. The failure callback stays registered and
  // still answers the valid message below.
  EXPECT_EQ(log.Count("sdkInitFailed2: error null"), 5u);
  EXPECT_EQ(failures, 0);

  // "extra" has no field in the record and is tolerated.
  Message("sdkInitFailed",
          R"({"errorDomain":"net","domainCode":7,"domainMessage":"offline","clientCode":3,)"
          R"("clientMessage":"no network","exception":"timeout","extra":true})");
  Frames(1);
  EXPECT_TRUE(log.Has("sdkInitFailed1: no network"));
  // Stops here if the callback did not run exactly once, since the checks below would otherwise
  // read a record that was never filled.
  ASSERT_EQ(failures, 1);
  EXPECT_EQ(got.errorDomain, "net");
  EXPECT_EQ(got.domainCode, 7);
  EXPECT_EQ(got.domainMessage, "offline");
  EXPECT_EQ(got.clientCode, 3);
  EXPECT_EQ(got.exception, "timeout");
  // Just two frames, 1/30 s, have run since init(). The plug-in's own answer comes later, so
  // stepping much further before this line could let a success in.
  EXPECT_EQ(successes, 0);
}

TEST_F(SdkTest, PluginAnswersInitAMomentLaterThroughTheReceiver) {
  int successes = 0, failures = 0;
  OrvantaSdk::getInstance().init(
      "2.1", [&](InitSuccessResult) { ++successes; }, [&](OrvantaSDKError) { ++failures; });
  EXPECT_EQ(successes, 0);  // never inside the call
  // Capturing starts after init() has returned, so the line found below was logged during the
  // frames that follow.
  Log::Capture plugin;
  Run(1.f);
  EXPECT_EQ(successes, 1);
  EXPECT_TRUE(plugin.Has("house-ads: init, content version 2.1"));  // through "sdkLog"

  DesktopAdNetwork::SetInitFails(true);
  Log::Capture log;
  OrvantaSdk::getInstance().init(
      "2.1", [&](InitSuccessResult) { ++successes; }, [&](OrvantaSDKError) { ++failures; });
  Run(1.f);
  EXPECT_EQ(failures, 1);
  // Still 1 from the first init(): the second attempt reaches only its failure callback.
  EXPECT_EQ(successes, 1);
  EXPECT_TRUE(log.Has("sdkInitFailed1: house-ad network switched off"));
  EXPECT_FALSE(OrvantaSdk::getInstance().hasRewardedVideo("wheel"));
}

TEST_F(SdkTest, ASceneThatAlreadyHoldsACallbackComponentEndsWithOneAndAWarning) {
  // Sits on an object with another name and exists before the bridge makes its own receiver, which
  // creates the duplicate.
  auto* placed = Scene::Get().CreateObject("Placed")->AddComponent<OrvantaCallbackManager>();
  Log::Capture log;
  OrvantaSdk::InitCallbackManager();
  EXPECT_TRUE(log.Has("InitCallbackManager"));
  EXPECT_TRUE(log.Has("PluginSDK-version-1.0.0"));
  EXPECT_TRUE(
      log.Has("OrvantaSdk: warning: an OrvantaCallbackManager was already placed in the "
              "scene; remove it, the bridge makes its own"));
  Frames(1);  // the duplicate's removal is carried out at the end of the frame
  // The component that was there first survives, and Instance points at it rather than at the
  // bridge's copy.
  EXPECT_EQ(Scene::Get().FindComponents<OrvantaCallbackManager>(),
            std::vector<OrvantaCallbackManager*>{placed});
  EXPECT_EQ(OrvantaCallbackManager::Instance.get(), placed);
}

TEST_F(SdkTest, TheReceiverIsMadeAgainWhenAClearedSceneTookIt) {
  OrvantaSdk::getInstance();
  Scene::Get().Clear();
  // Instance reads as empty once the scene has taken its component, with no explicit reset.
  EXPECT_FALSE(OrvantaCallbackManager::Instance);
  Log::Capture log;
  // The receiver is looked for on later calls too, not just when the bridge is first made.
  OrvantaSdk::getInstance();
  ASSERT_TRUE(OrvantaCallbackManager::Instance);
  EXPECT_EQ(OrvantaCallbackManager::Instance->Object()->Name(), "OrvantaManager");
  EXPECT_FALSE(
      log.Has("OrvantaSdk: warning: an OrvantaCallbackManager was already placed in the "
              "scene; remove it, the bridge makes its own"));
}

TEST_F(SdkTest, LogCustomEventSendsOneMapWithItsPairsInOrderOrAnEmptyOne) {
  Log::Capture log;
  // The keys are deliberately out of alphabetical order: a sorted map on the way would put "alpha"
  // first and fail the check below.
  const StringDictionary two{{"zeta", "1"}, {"alpha", "two words"}};
  OrvantaSdk::getInstance().logCustomEvent("with_two", &two);
  OrvantaSdk::getInstance().logCustomEvent("with_none", nullptr);
  const StringDictionary empty;
  OrvantaSdk::getInstance().logCustomEvent("with_empty", &empty);
  // No frame has run since the calls, so each one has its line in the file by the time it returns.
  auto events = Events();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0]["event"], "with_two");
  EXPECT_EQ(Params(events[0]), (std::vector<std::pair<std::string, std::string>>{
                                   {"zeta", "1"}, {"alpha", "two words"}}));
  EXPECT_EQ(events[1]["event"], "with_none");
  EXPECT_TRUE(events[1]["params"].is_object());
  EXPECT_TRUE(events[1]["params"].empty());
  EXPECT_TRUE(events[2]["params"].empty());
  // An empty dictionary counts as not null: "with_two" and "with_empty" make the 2, "with_none"
  // the 1, although the last two both write empty params.
  EXPECT_EQ(log.Count("static logCustomEvent data not null"), 2u);
  EXPECT_EQ(log.Count("static logCustomEvent data is null"), 1u);
  EXPECT_TRUE(events[0]["time"].is_string());
}

}  // namespace
}  // namespace brimble::test
