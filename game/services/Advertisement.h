// Advertisement: the logging-only bridge behind the facade's rating, leaderboard and statistics
// entry points. One instance, created on first use on a persistent "Advertisement" object; its
// creation is guarded by a lock so a second thread can never make a second one.
#pragma once
#include <functional>
#include <mutex>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace brimble {

class Advertisement : public Extends<Advertisement, Component> {
 public:
  using RewardedDelegate = std::function<void(const std::string& message)>;

  static constexpr int FULLSCREENAD_DURATION =
      50;  // seconds between interval-limited full-screen ads

  RewardedDelegate rewardedDelegate;  // told about a reward; may be empty
  float _fullScreenAD_Duration = 0;   // seconds since the last full-screen ad, last measured
  int _lastFullScreenADPlayTime = 0;  // whole seconds since start at the last full-screen ad

  static inline Ref<Advertisement> advertisement;  // the single instance
  static inline std::mutex syncObject;             // guards the instance's creation

  // The single instance, made on first use (and again if a cleared scene took it).
  static Advertisement* Instance();

  void CreateAndroidReference();
  void ShowAdmobBar();
  void HideAdmobBar();
  void ShowAdmobRect();
  void HideAdmobRect();
  // Logs and records the time only when at least FULLSCREENAD_DURATION seconds have passed
  // since the last full-screen ad.
  void ShowInterstitialInDuration();
  void ShowInterstitial();
  void ShowRewardedVideo();  // logs, then as UpdateReward("100")
  void UpdateReward(const std::string& message);
  void ShowRateApp();
  void ShowInAppRate();
  void FlurryLogEvent(int index);
  void InitAdsInGame();
  void SubmitScore(int type, int score);
  void ShowLeaderboard(int type);
  void DoFeedback(int id);

 private:
  static int WholeSecondsSinceStart();
};

}  // namespace brimble
