// AdsController: the static facade every screen calls for ads: rewarded videos with a completion
// action, interstitials, the banner and the native ad, and video availability (polled every 6
// seconds). The rating and leaderboard entry points go to the logging bridge Advertisement.
#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/services/VideoType.h"

namespace brimble {

class AdsController : public Extends<AdsController, Component> {
 public:
  using ReturnAction = std::function<void()>;

  static inline VideoType returntype = VideoType::ShopItem;  // recorded by ShowVideo(type, ob)
  static inline ReturnAction returnAction;  // the latest ShowVideo(action) request; never cleared
  static inline Ref<Entity> getob;          // recorded by ShowVideo(type, ob)
  static inline bool isVideoAvailable = false;  // the last availability poll
  float timer = 0;  // seconds to the next availability poll; 0 polls on the first frame

  // Every frame: lowers timer by the frame time; below 0 it polls and waits 6 s again.
  void Update() override;

  static void InitAds();  // initialises the SDK through the wrapper (scene entry)
  static bool IsVideoAvailable() { return isVideoAvailable; }  // never calls the SDK
  static void CheckVideoAvailable();  // isVideoAvailable := the SDK's answer now
  static void ShowInsert();           // an interstitial, tested 1 s later
  // Records the purpose and object, then asks for a video; the stored action is left alone.
  static void ShowVideo(VideoType type, Entity* ob);
  // The rewarded video of every screen: stores the action (replacing any earlier one); in god
  // mode runs it at once without asking the SDK; otherwise asks the SDK to show a video, and the
  // SDK's completion report runs it.
  static void ShowVideo(ReturnAction _returnAction);
  static void VideoReturn(const std::string& message);  // runs the stored action, if any
  static void ShowAdmobBar(bool active);                // banner on (bottom centre) or off
  static void ShowNative();                             // native ad at the top centre
  static void HideNative();
  static void ShowInRate();
  static void ShowRate();
  static void SubmitScore(int score);
  static void ShowRank();
  void Log(int index);  // a statistics line through Advertisement
};

}  // namespace brimble
