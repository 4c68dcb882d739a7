// GiftManager: the free gift on the start screen. A ready gift reads "READY!" and wobbles; taking
// it starts a countdown of 30 minutes, then 2, 4 and 8 hours for every later gift. The start of
// the countdown is stored as local clock ticks, so it runs on while the game is closed.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "game/framework/GoController.h"

namespace brimble {

class Animator;
class Text;

class GiftManager : public Extends<GiftManager, GoController> {
 public:
  struct Listener {
    const void* owner;
    std::function<void()> action;
  };

  Ref<Animator> glide;               // the button's attention animation
  std::string glideClip = "Glide";   // its clip that draws attention (restarted when ready)
  std::string restClip = "Rest";     // its clip that holds the button still (the pause)
  bool glideStarted = false;         // the attention clip runs for the current ready phase
  std::vector<Ref<Text>> timerTxts;  // the first is the countdown label
  bool showHour = false;             // the label shows hours
  bool isGiftReady = false;          // the gift can be taken
  int currentTargetSeconds = 0;      // length of the current countdown, seconds

  static inline std::vector<Listener> OnCountDownCompleteEvent;  // a countdown reached zero
  static inline std::function<void()> OnGiftBtnClickEvent;       // a ready gift was taken

  static constexpr const char* kGiftReadyNum = "GiftReadyNum";
  static constexpr const char* kLastCountDownTicks = "LastCountDownTicks";
  static constexpr const char* kCountDownTargetNum = "CountDownTargetNum";
  static constexpr const char* kShowHour = "ShowHour";

  void Init() override;   // first frame: the stored state, then the countdown loop
  void OnGiftBtnClick();  // takes a ready gift; ignored while counting down
  // Seconds of the countdown for the number of gifts taken: 1800, 1800, 7200, 14400, then 28800.
  int GetCurrentCoundDownTarget();
  // "READY!" while the gift is ready, else the time left, "mm:ss" or "hh:mm:ss".
  void UpdateTimer(double timeValue);
  Routine UpDateGift();  // once a second until the countdown ends

  static void SubscribeCountDownComplete(const void* owner, std::function<void()> action);
  static void UnsubscribeCountDownComplete(const void* owner);

 private:
  void StartLoop();
  // Ticks at which the current countdown started. A missing or unreadable value, or one in the
  // future (the clock was set back before it), starts it again from now.
  int64_t CountDownStart(int64_t now);
};

}  // namespace brimble
