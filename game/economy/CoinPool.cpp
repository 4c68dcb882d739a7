// The reward fly-in: crediting the amount at once and showing it over the coins as they arrive.
#include "game/economy/CoinPool.h"

#include <algorithm>
#include <random>

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/files/Log.h"
#include "game/audio/VibratorManager.h"
#include "game/economy/CoinManager.h"

namespace brimble {

namespace {
// Credits a reward up front, then lets the counters catch up as the coin images land. Show splits
// the amount into shares and starts every CoinTween; each landing calls TweenComplete, which hands
// its share to CoinManager. The unshown field holds what is still owed to the counters, and a new
// Show, a disable or a destroy pays it out at once.
const TypeRegistration<CoinPool> reg("CoinPool",
                                     [](auto& t) { t.Field("targetPos", &CoinPool::targetPos); });

// One generator for all pools, created on first use with a random seed; SeedRandom replaces that
// seed.
std::mt19937& Dice() {
  static std::mt19937 dice{std::random_device{}()};
  return dice;
}
}  // namespace

void CoinPool::SeedRandom(uint32_t seed) {
  Dice().seed(seed);
}

void CoinPool::Awake() {
  UIPanel::Awake();
  coins.clear();
  for (CoinTween* c : Object()->GetComponentsInChildren<CoinTween>(true)) coins.emplace_back(c);
  midTrans = Object()->Find("Mid");
}

void CoinPool::OnDisable() {
  ShowTheRest();
}

void CoinPool::OnDestroy() {
  ShowTheRest();
}

void CoinPool::ShowTheRest() {
  if (unshown == 0) return;
  CoinManager::Arrive(unshown);
  unshown = 0;
}

void CoinPool::Show(Vec3 pos, int coin, std::function<void()> returnAction_) {
  // Must come before unshown is overwritten below, or the earlier fly-in's keys would stay hidden
  // from the counters.
  ShowTheRest();
  const int n = static_cast<int>(coins.size());
  getcoin = coin;
  returnAction = std::move(returnAction_);
  completeCount = 0;
  if (n == 0) {
    // A pool without coin images is a content fault; the player still gets the reward.
    Log::Error("CoinPool", "no coin images below \"" + Object()->Name() + "\"; crediting " +
                               std::to_string(coin) + " at once");
    timecoin = finalcoin = coin;
    CoinManager::AddCoin(coin);
    if (auto action = returnAction) action();
    return;
  }
  timecoin = coin / n;
  // The last coin takes the remainder: 7 keys over 3 coins give 2, 2 and 3.
  finalcoin = timecoin + coin % n;
  CoinManager::AddArriving(coin);
  // A negative amount lowers the balance at once and leaves nothing to reveal, matching
  // AddArriving, which raises the arriving count only for positive values.
  unshown = std::max(coin, 0);
  if (!Object()->ActiveSelf()) Object()->SetActive(true);  // coins only fly in an active panel

  const Vec3 mid = midTrans ? midTrans->WorldPosition() : Vec3{};
  const Vec3 target = targetPos ? targetPos->WorldPosition() : mid;
  if (!targetPos) Log::Warn("CoinPool", "no targetPos set; the coins fly to \"Mid\"");
  std::uniform_int_distribution<int> shape(0, 1);
  std::uniform_real_distribution<float> dx(-1.5f, 1.5f);
  std::uniform_int_distribution<int> dy(-1, 0);  // whole units from 0 down to, not including, -2
  // Rolled once per fly-in: either all coins share the curve through "Mid", or each gets its own
  // offset from it.
  const bool shared = shape(Dice()) == 1;
  Ref<CoinPool> self(this);
  for (auto& r : coins) {
    CoinTween* c = r.get();
    if (!c) continue;
    const Vec3 control = shared ? mid : mid + Vec3{dx(Dice()), static_cast<float>(dy(Dice())), 0.f};
    c->Move(pos, control, target, [self] {
      if (CoinPool* p = self.get()) p->TweenComplete();
    });
  }
}

void CoinPool::TweenComplete() {
  completeCount += 1;
  VibratorManager::Trigger(1);
  const bool last = completeCount == static_cast<int>(coins.size());
  // The clamp keeps the shares within what is still owed, so after ShowTheRest a late arrival adds
  // 0.
  const int share = std::clamp(last ? finalcoin : timecoin, 0, unshown);
  unshown -= share;
  CoinManager::Arrive(share);
  if (!last) return;
  // Called through a copy, because the action may start another Show, which replaces returnAction
  // while it runs.
  if (auto action = returnAction) action();
}

}  // namespace brimble
