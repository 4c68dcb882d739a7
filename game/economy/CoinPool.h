// CoinPool: the reward fly-in panel. A reward earned on screen is not added at once: a fixed set
// of coin (key) images flies from the reward's place to the counter, and each arrival credits its
// share; the last one credits the remainder and calls the caller's action.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "game/economy/CoinTween.h"
#include "game/framework/UIPanel.h"

namespace brimble {

class SceneObject;

class CoinPool : public Extends<CoinPool, UIPanel> {
 public:
  std::vector<Ref<CoinTween>> coins;  // every CoinTween below the panel (also inactive), tree order
  Ref<SceneObject> midTrans;          // child "Mid": the flight curve's control point
  Ref<SceneObject> targetPos;         // where the coins fly to (the key counter), set in the scene
  std::function<void()> returnAction;  // called once when the last coin of a fly-in has arrived
  int completeCount = 0;               // arrivals so far in the current fly-in
  int getcoin = 0;                     // the amount of the current fly-in
  int timecoin = 0;                    // credited by each arrival but the last: amount / N
  int finalcoin = 0;                   // credited by the last: timecoin + amount mod N

  void Awake() override;  // the panel's lists, then coins and "Mid"

  using UIPanel::Show;
  // Flies every coin from `pos` (world units) to the counter and credits `coin` over the
  // arrivals, then calls `returnAction_` (may be empty). A Show while coins are flying restarts
  // them all: the rest of the earlier amount is not credited and its action is not called.
  void Show(Vec3 pos, int coin, std::function<void()> returnAction_);
  void TweenComplete();  // one coin has arrived

  static void SeedRandom(uint32_t seed);  // the flight shapes' dice, for repeatable runs
};

}  // namespace brimble
