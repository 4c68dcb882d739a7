// The ads facade.
#include "game/services/AdsController.h"

#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/files/Log.h"
#include "game/framework/GameController.h"
#include "game/services/Advertisement.h"
#include "game/services/OrvantaAdvertesment.h"

namespace brimble {

namespace {
// Forwards ad requests to the scene's wrapper, and rating, score and event calls to Advertisement.
// Wrapper fetches the instance on every call and logs an error when there is none, and the
// operation is then skipped. Update refreshes the stored availability flag every 6 seconds, so it
// can lag behind the real state by that long. A video request with an action stores it first, and
// VideoReturn runs it.
constexpr float kPollSeconds = 6.f;
const TypeRegistration<AdsController> reg("AdsController",
                                          [](auto& t) { t.Field("timer", &AdsController::timer); });

// Every facade operation goes through the scene's one wrapper. A scene without one is a
// programmer error; it is reported instead of crashing.
OrvantaAdvertesment* Wrapper(const char* what) {
  OrvantaAdvertesment* w = OrvantaAdvertesment::_instance.get();
  if (!w)
    brimble::Log::Error("AdsController",
                        std::string(what) + ": no OrvantaAdvertesment in the scene");
  return w;
}
}  // namespace

void AdsController::Update() {
  timer -= Time::deltaTime;
  if (timer < 0) {
    CheckVideoAvailable();
    timer = kPollSeconds;
  }
}

void AdsController::InitAds() {
  if (auto* w = Wrapper("InitAds")) w->Init();
}

void AdsController::CheckVideoAvailable() {
  // Without a wrapper the flag keeps its last value.
  if (auto* w = Wrapper("CheckVideoAvailable")) isVideoAvailable = w->HasRewardVideo();
}

void AdsController::ShowInsert() {
  if (auto* w = Wrapper("ShowInsert")) w->ShowInter();
}

void AdsController::ShowVideo(VideoType type, Entity* ob) {
  getob = ob;
  returntype = type;
  if (auto* w = Wrapper("ShowVideo")) w->ShowRewardVideo();
}

void AdsController::ShowVideo(ReturnAction _returnAction) {
  // Stored before the video is requested, so that VideoReturn finds it however soon the result
  // comes.
  returnAction = std::move(_returnAction);
  // In this mode the action runs at once with no video, and no wrapper is needed.
  if (GameController::godmode) {
    // A copy: the action may request another video, replacing the stored one while it runs.
    if (auto action = returnAction) action();
    return;
  }
  if (auto* w = Wrapper("ShowVideo")) w->ShowRewardVideo();
}

void AdsController::VideoReturn(const std::string&) {
  // Runs a copy here too, because the action may replace the stored one; an empty action is
  // skipped.
  if (auto action = returnAction) action();
}

void AdsController::ShowAdmobBar(bool active) {
  if (auto* w = Wrapper("ShowAdmobBar")) active ? w->ShowBanner() : w->HideBanner();
}

void AdsController::ShowNative() {
  if (auto* w = Wrapper("ShowNative")) w->ShowNative();
}

void AdsController::HideNative() {
  if (auto* w = Wrapper("HideNative")) w->HideNative();
}

void AdsController::ShowInRate() {
  Advertisement::Instance()->ShowInAppRate();
}
void AdsController::ShowRate() {
  Advertisement::Instance()->ShowRateApp();
}
void AdsController::SubmitScore(int score) {
  // Passes the same index 0 as ShowRank; change the two together.
  Advertisement::Instance()->SubmitScore(0, score);
}
void AdsController::ShowRank() {
  Advertisement::Instance()->ShowLeaderboard(0);
}
void AdsController::Log(int index) {
  Advertisement::Instance()->FlurryLogEvent(index);
}

}  // namespace brimble
