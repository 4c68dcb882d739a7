// CoinPool: the reward fly-in panel. A fixed set of coin (key) images flies from the reward's
// place to the counter. The reward is credited and stored when the fly-in starts, so closing the
// game mid-flight loses nothing; the counters show it as it lands: each arrival its share, the
// last one the remainder, which then calls the caller's action.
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
  int unshown = 0;  // of the current fly-in, credited but not yet shown on the counters

  void Awake() override;  // the panel's lists, then coins and "Mid"
  void OnDisable() override;  // coins stopped mid-flight: the counters show their keys at once
  void OnDestroy() override;

  using UIPanel::Show;
  // Flies every coin from `pos` (world units) to the counter and credits `coin` over the
  // arrivals, then calls `returnAction_` (may be empty). A Show while coins are flying restarts
  // them all: the rest of the earlier amount (already credited) is shown at once and its action
  // is not called.
  void Show(Vec3 pos, int coin, std::function<void()> returnAction_);
  void TweenComplete();  // one coin has arrived

  static void SeedRandom(uint32_t seed);  // the flight shapes' dice, for repeatable runs

 private:
  void ShowTheRest();  // hands what is still unshown to the counters
};

}  // namespace brimble
