// The logging bridge.
#include "game/services/Advertisement.h"

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/files/Log.h"

namespace brimble {

namespace {
// Stands in for a platform ad bridge: the entry points write a log line, and the full-screen ones
// also keep the clock that spaces such ads apart. ShowInterstitial, ShowInterstitialInDuration and
// UpdateReward share _lastFullScreenADPlayTime, so an ad counted by one of them holds back the
// next interval-limited one. ShowRewardedVideo runs straight on into UpdateReward, which hands its
// message to rewardedDelegate.
const TypeRegistration<Advertisement> reg("Advertisement", [](auto&) {});
}  // namespace

Advertisement* Advertisement::Instance() {
  if (Advertisement* a = advertisement.get()) return a;
  std::lock_guard<std::mutex> lock(syncObject);
  // A thread that waited for the lock finds the instance its holder made and returns that, instead
  // of adding another object.
  if (Advertisement* a = advertisement.get()) return a;
  SceneObject* o = Scene::Get().CreateObject("Advertisement");
  Scene::Get().DontDestroyOnLoad(o);
  Advertisement* a = o->AddComponent<Advertisement>();
  advertisement = a;
  return a;
}

int Advertisement::WholeSecondsSinceStart() {
  return static_cast<int>(std::floor(Time::time));
}

void Advertisement::CreateAndroidReference() {
  Log::Line("******创建android引用");
}
void Advertisement::ShowAdmobBar() {
  Log::Line("******显示Admob条形广告");
}
void Advertisement::HideAdmobBar() {
  Log::Line("******隐藏Admob条形广告");
}
void Advertisement::ShowAdmobRect() {
  Log::Line("******显示Admob方形广告");
}
void Advertisement::HideAdmobRect() {
  Log::Line("*******隐藏Admob方形广告");
}

void Advertisement::ShowInterstitialInDuration() {
  _fullScreenAD_Duration =
      static_cast<float>(Time::time) - static_cast<float>(_lastFullScreenADPlayTime);
  // The clock starts at 0, so the first 50 seconds of play are blocked too. After an ad at 12.9 s,
  // stored as 12, a call at 61.9 s measures 49.9 and returns, while one at 62 s passes.
  if (_fullScreenAD_Duration < FULLSCREENAD_DURATION) return;
  Log::Line("******按间隔显示插页广告 距上次：" +
            std::to_string(static_cast<int>(_fullScreenAD_Duration)));
  _lastFullScreenADPlayTime = WholeSecondsSinceStart();
}

void Advertisement::ShowInterstitial() {
  Log::Line("******立刻显示插页广告");
  _lastFullScreenADPlayTime = WholeSecondsSinceStart();
}

void Advertisement::ShowRewardedVideo() {
  Log::Line("******显示奖励视频");
  UpdateReward("100");
}

void Advertisement::UpdateReward(const std::string& message) {
  Log::Line("******收到：" + message);
  if (rewardedDelegate) {
    rewardedDelegate(message);
    // A rewarded video counts as a full-screen ad, but only when a delegate was there to take the
    // reward.
    _lastFullScreenADPlayTime = WholeSecondsSinceStart();
  }
}

void Advertisement::ShowRateApp() {
  Log::Line("******显示评价界面");
}
void Advertisement::ShowInAppRate() {
  Log::Line("******游戏内评价");
}
void Advertisement::FlurryLogEvent(int index) {
  Log::Line("******Flurry统计分析" + std::to_string(index));
}
void Advertisement::InitAdsInGame() {
  Log::Line("******在游戏中初始化广告，用于提高启动速度");
}
void Advertisement::SubmitScore(int type, int score) {
  Log::Line("******提交分数到排行榜 类型： " + std::to_string(type) + " 分数：" +
            std::to_string(score));
}
void Advertisement::ShowLeaderboard(int type) {
  Log::Line("******显示排行榜 类型： " + std::to_string(type));
}
void Advertisement::DoFeedback(int id) {
  Log::Line("******Feedback " + std::to_string(id));
}

}  // namespace brimble
