// The coin balance: lazy first load, write-through storage, listeners and spending.
#include <climits>

#include "tests/game/test_sdk_fixture.h"

namespace brimble::test {
namespace {

class CoinsTest : public ServicesTest {
 protected:
  std::vector<int> heard_;
  void Listen() {
    CoinManager::BindEvent(this, [this](int c) { heard_.push_back(c); });
  }
};

TEST_F(CoinsTest, FirstReadOnFreshInstallStoresZeroAndAnnouncesIt) {
  CoinManager::UpdateCoin.push_back({this, [this](int c) { heard_.push_back(c); }});
  EXPECT_FALSE(SettingsStore::Get().HasKey("coin"));
  EXPECT_EQ(CoinManager::coin(), 0);
  EXPECT_TRUE(SettingsStore::Get().HasKey("coin"));
  EXPECT_EQ(SettingsStore::Get().GetInt("coin", -1), 0);
  EXPECT_EQ(heard_, std::vector<int>{0});
  EXPECT_EQ(CoinManager::coin(), 0);  // loaded once: no second announcement
  EXPECT_EQ(heard_.size(), 1u);
}

TEST_F(CoinsTest, AListenerReadingTheBalanceDuringTheFirstLoadSeesTheStoredValue) {
  SettingsStore::Get().SetInt("coin", 9);
  CoinManager::UpdateCoin.push_back({this, [this](int) { heard_.push_back(CoinManager::coin()); }});
  EXPECT_EQ(CoinManager::coin(), 9);
  EXPECT_EQ(heard_, std::vector<int>{9});  // one announcement, no second load from inside it
}

TEST_F(CoinsTest, StoredBalanceIsLoadedOnFirstRead) {
  SettingsStore::Get().SetInt("coin", 12);
  CoinManager::AddCoin(3);
  EXPECT_EQ(CoinManager::coin(), 15);
  EXPECT_EQ(SettingsStore::Get().GetInt("coin"), 15);
}

TEST_F(CoinsTest, BindEventNotifiesAtOnceThenOnEveryChangeUntilCleared) {
  SettingsStore::Get().SetInt("coin", 4);
  Listen();
  EXPECT_EQ(heard_, std::vector<int>{4});  // once: the load runs before the listener is added
  heard_.clear();
  CoinManager::AddCoin(2);
  CoinManager::AddCoin(-5);  // spending fires the same event
  CoinManager::AddCoin(0);   // a zero still writes and fires
  EXPECT_EQ(heard_, (std::vector<int>{6, 1, 1}));
  CoinManager::ClearBind(this);
  CoinManager::ClearBind(&heard_);  // an owner that never bound changes nothing
  CoinManager::AddCoin(1);
  EXPECT_EQ(heard_.size(), 3u);
  EXPECT_EQ(SettingsStore::Get().GetInt("coin"), 2);
}

TEST_F(CoinsTest, ClearBindInsideAListenerKeepsTheOthersOfThisChange) {
  int other = 0;
  CoinManager::BindEvent(this, [](int c) {
    if (c == 5) CoinManager::ClearBind(nullptr);
  });
  CoinManager::BindEvent(nullptr, [&](int) { ++other; });
  other = 0;
  CoinManager::coin(5);
  EXPECT_EQ(other, 1);
  CoinManager::coin(6);
  EXPECT_EQ(other, 1);
}

TEST_F(CoinsTest, BalanceIsNotClampedButNeverWrapsPastTheIntRange) {
  struct Case {
    int start, add, expected;
  } cases[] = {
      {0, -3, -3},  // a negative balance is allowed
      {INT_MAX - 5, 99999, INT_MAX},
      {INT_MIN + 1, -10, INT_MIN},
      {100, 99999, 100099},
  };
  for (const auto& c : cases) {
    CoinManager::coin(c.start);
    CoinManager::AddCoin(c.add);
    EXPECT_EQ(CoinManager::coin(), c.expected) << c.start << " + " << c.add;
    EXPECT_EQ(SettingsStore::Get().GetInt("coin"), c.expected);
  }
}

}  // namespace
}  // namespace brimble::test
