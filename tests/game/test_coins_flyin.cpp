// The reward fly-in: the amount stored at once, shown per arrival with the remainder on the last,
// one action, haptics per arrival, a restart or a stop mid-flight showing the rest, and the fade.
#include "engine/files/Resources.h"
#include "game/economy/CoinPool.h"
#include "tests/game/test_sdk_fixture.h"

namespace brimble::test {
namespace {

class CoinFlyInTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    CoinPool::SeedRandom(7);
    std::string error;
    SceneObject* tmpl = Resources::Template("prefabs/CoinPool", &error);
    ASSERT_NE(tmpl, nullptr) << error;
    SceneObject* ui = Scene::Get().CreateObject("[UI]");
    target_ = ui->AddChild("KeyCount");
    target_->SetWorldPosition({4, 8, 0});
    poolObject_ = Scene::Get().Instantiate(*tmpl, ui);
    pool_ = poolObject_->GetComponent<CoinPool>();
    pool_->targetPos = target_;
    CoinManager::BindEvent(this, [this](int c) {
      if (last_ >= 0) credits_.push_back(c - last_);
      last_ = c;
    });
  }
  CoinPool* pool_ = nullptr;
  SceneObject* poolObject_ = nullptr;
  SceneObject* target_ = nullptr;
  std::vector<int> credits_;
  int last_ = -1;
};

TEST_F(CoinFlyInTest, TheAmountIsStoredAtOnceAndShownShareByShareAsTheCoinsArrive) {
  struct Case {
    int amount;
    std::vector<int> credits;
  } cases[] = {
      {7, {1, 1, 1, 1, 3}},
      {1, {0, 0, 0, 0, 1}},  // each share of 0 still announces
      {10, {2, 2, 2, 2, 2}},
      {2, {0, 0, 0, 0, 2}},
  };
  ASSERT_EQ(pool_->coins.size(), 5u);
  for (const auto& c : cases) {
    credits_.clear();
    Haptics::ClearHistory();
    const int before = CoinManager::coin();
    int actions = 0;
    pool_->Show({-3, -6, 0}, c.amount, [&] { ++actions; });
    // A stop now must not lose the keys: they are the player's before the first coin lands, but
    // the counters show nothing of them yet.
    EXPECT_EQ(SettingsStore::Get().GetInt("coin"), before + c.amount) << c.amount;
    EXPECT_EQ(CoinManager::shown(), before) << c.amount;
    EXPECT_EQ(last_, before) << c.amount;
    credits_.clear();
    Run(1.1f);
    EXPECT_EQ(credits_, c.credits) << c.amount;
    EXPECT_EQ(actions, 1) << c.amount;
    EXPECT_EQ(CoinManager::coin(), before + c.amount);
    EXPECT_EQ(CoinManager::shown(), before + c.amount);
    EXPECT_EQ(Haptics::History(), std::vector<int>(5, 1)) << c.amount;
    Run(0.5f);
  }
}

TEST_F(CoinFlyInTest, LaterImagesArriveFirst) {
  // "Mid" is the first child, so the coins sit at sibling indices 1..5: the last flies
  // 1 / 1.5 s, the first 1 / 1.1 s.
  pool_->Show({0, 0, 0}, 5, nullptr);  // their first activation takes the indices
  EXPECT_EQ(pool_->coins.front()->index, 1);
  EXPECT_EQ(pool_->coins.back()->index, 5);
  Run(0.7f);
  EXPECT_EQ(pool_->completeCount, 1);
  Run(0.2f);
  EXPECT_EQ(pool_->completeCount, 4);
  Run(0.15f);
  EXPECT_EQ(pool_->completeCount, 5);
  for (auto& r : pool_->coins) EXPECT_EQ(r->Object()->WorldPosition(), target_->WorldPosition());
}

TEST_F(CoinFlyInTest, ASecondShowMidFlightShowsTheRestOfTheFirstAndDropsItsAction) {
  std::vector<std::string> ran;
  pool_->Show({0, 0, 0}, 7, [&] { ran.push_back("first"); });
  Run(0.8f);  // the three fastest have arrived and shown 1 each
  ASSERT_EQ(last_, 3);
  pool_->Show({1, 1, 0}, 2, [&] { ran.push_back("second"); });
  EXPECT_EQ(last_, 7);  // the first reward's unshown keys land on the counter at once
  Run(1.1f);
  EXPECT_EQ(ran, std::vector<std::string>{"second"});
  EXPECT_EQ(CoinManager::coin(), 9);
  EXPECT_EQ(last_, 9);
  EXPECT_EQ(SettingsStore::Get().GetInt("coin"), 9);
  for (auto& r : pool_->coins) EXPECT_EQ(r->timer, 1.f);
}

TEST_F(CoinFlyInTest, APoolHiddenOrDestroyedMidFlightShowsEveryKey) {
  // Hidden first (a Show brings it back), destroyed last.
  const std::function<void()> stops[] = {[&] { poolObject_->SetActive(false); },
                                         [&] {
                                           Scene::Get().Destroy(poolObject_);
                                           Run(0.05f);
                                         }};
  for (const auto& stop : stops) {
    const int before = CoinManager::coin();
    pool_->Show({0, 0, 0}, 6, nullptr);
    Run(0.8f);
    ASSERT_LT(last_, before + 6);
    stop();
    EXPECT_EQ(last_, before + 6);
    EXPECT_EQ(CoinManager::shown(), CoinManager::coin());
  }
}

TEST_F(CoinFlyInTest, ImagesGrowAndFadeOutAfterArriving) {
  pool_->Show({0, 0, 0}, 1, nullptr);
  for (auto& r : pool_->coins) EXPECT_TRUE(r->Object()->ActiveSelf());
  Run(1.05f);
  CoinTween* first = pool_->coins.front().get();
  EXPECT_TRUE(first->Object()->ActiveSelf());  // fading
  Run(0.4f);
  for (auto& r : pool_->coins) {
    EXPECT_FALSE(r->Object()->ActiveSelf());
    EXPECT_NEAR(r->Object()->LocalScale().x, 2.f, 1e-3f);
  }
  // A new fly-in shows them again, opaque and at their size.
  pool_->Show({0, 0, 0}, 1, nullptr);
  EXPECT_TRUE(first->Object()->ActiveSelf());
  EXPECT_FLOAT_EQ(first->Object()->LocalScale().x, 1.f);
}

TEST_F(CoinFlyInTest, APoolWithoutCoinImagesCreditsAtOnce) {
  SceneObject* bare = Scene::Get().CreateObject("BarePool");
  auto* pool = bare->AddComponent<CoinPool>();
  Log::Capture log;
  int actions = 0;
  pool->Show({0, 0, 0}, 3, [&] { ++actions; });
  EXPECT_EQ(CoinManager::coin(), 3);
  EXPECT_EQ(actions, 1);
  EXPECT_TRUE(log.Has("CoinPool: error: no coin images below \"BarePool\"; crediting 3 at once"));
}

}  // namespace
}  // namespace brimble::test
