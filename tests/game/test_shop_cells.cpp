// The shop screen as the player uses it: each cell's overlay and label by state, buying with
// just enough or too few keys, the video-then-price skin, equipping, the video icon, the close
// button's return action and the hidden god-mode gesture.
#include "engine/platform/App.h"
#include "engine/ui/Image.h"
#include "game/economy/ShopItemUI.h"
#include "game/economy/ShopPanel.h"
#include "game/framework/UIManager.h"
#include "tests/game/economy_fixture.h"

namespace brimble::testing {
namespace {

constexpr const char* kScene = R"(<Scene><Object name="Main">
  <Object name="UIManager"><UIManager/></Object>
  <Object name="Shop" active="false">
    <ShopManager shopPanel="/Main/[UI]/ShopPanel"
      sprites="art/props/apple;art/props/banana;art/props/cat;art/props/fish;art/props/bee;art/props/bird;art/props/cake;art/props/egg;art/props/star"
      changesprites="art/props/moon;art/props/sun;art/props/tree;art/props/rock;art/props/key;art/props/cloud;art/props/door;art/props/clock;art/props/lamp"/>
  </Object>
  <Object name="[UI]"><Canvas/><Use prefab="prefabs/ShopPanel"/></Object>
</Object>
<Object name="[Scenes]"><Object name="UI_Camera"><UiCamera/></Object></Object></Scene>)";

// 0 free; 1 five keys; 2 from level 3; 3 two videos then four keys; 4 one video; 5 from level 2
// and one video; 6-8 a key each.
const std::string kCatalogue = Catalogue({{0, 0, 0, 0},
                                          {1, 5, 0, 0},
                                          {2, 0, 3, 0},
                                          {3, 4, 0, 2},
                                          {4, 0, 0, 1},
                                          {5, 0, 2, 1},
                                          {6, 1, 0, 0},
                                          {7, 1, 0, 0},
                                          {8, 1, 0, 0}});

class ShopScreen : public EconomyWorld {
 protected:
  void SetUp() override {
    EconomyWorld::SetUp();
    shop = StartShop(kScene, kCatalogue);
    ASSERT_NE(shop, nullptr);
    shop->BindEvent(this, [this](const Sprite& m, const Sprite&) { equipped.push_back(m.path); });
    equipped.clear();
  }
  void Open() {
    shop->ShowShopPanel([this] { ++returns; });
    Frames(1);
  }
  static std::string Cell(int i) { return "Grid/Cell" + std::to_string(i); }
  // The one overlay of cell i that shows, by name; "" for none, "+" for more than one.
  static std::string Overlay(int i) {
    std::string shown;
    for (const char* o : {"LevelLock", "VideoLock", "PriceLock", "InUse", "Owned"})
      if (Find(Cell(i) + "/" + o)) shown = shown.empty() ? o : "+";
    return shown;
  }
  static ShopItemUI* Ui(int i) { return Find(Cell(i))->GetComponent<ShopItemUI>(); }
  ShopManager* shop = nullptr;
  std::vector<std::string> equipped;  // main pictures the listener was told
  int returns = 0;
};

TEST_F(ShopScreen, EveryCellShowsItsSkinAndTheOverlayOfItsState) {
  Find("Main")->FindInTree("Cell7")->FindInTree("New")->SetActive(true);  // a "new" marker
  Open();
  struct Row {
    int cell;
    const char* overlay;
    const char* label;  // the strip's text, at the overlay's label
    const char* text;
  };
  for (const Row& r :
       {Row{0, "InUse", "InUse/Label", "In use"}, Row{1, "PriceLock", "PriceLock/Price", "5"},
        Row{2, "LevelLock", "LevelLock/Label", "UNLOCK LEVEL\n3"},
        Row{3, "VideoLock", "VideoLock/Count", "2"},
        Row{4, "VideoLock", "VideoLock/Caption", "Unlock"},
        Row{5, "LevelLock", "LevelLock/Label", "UNLOCK LEVEL\n2"},
        Row{6, "PriceLock", "PriceLock/Price", "1"}}) {
    SCOPED_TRACE(r.cell);
    EXPECT_EQ(Overlay(r.cell), r.overlay);
    EXPECT_EQ(TextOf(Cell(r.cell) + "/" + r.label), r.text);
    EXPECT_EQ(Ui(r.cell)->shopImage->GetSprite(), shop->sprites[static_cast<size_t>(r.cell)]);
  }
  EXPECT_EQ(Find("Cell7/New"), nullptr);
}

TEST_F(ShopScreen, ALevelLockedSkinIgnoresTapsUntilTheLevelIsReached) {
  Open();
  Tap(Cell(2));
  EXPECT_EQ(Overlay(2), "LevelLock");
  EXPECT_TRUE(equipped.empty());
  LevelController::levelNumber = 3;
  shop->shopPanel->Hide();
  Open();
  EXPECT_EQ(Overlay(2), "Owned");      // free once reached
  EXPECT_EQ(Overlay(5), "VideoLock");  // its level is behind it, its video is not
}

TEST_F(ShopScreen, JustEnoughKeysBuyAndEquipTheSkinAndOneShortIsRefused) {
  Open();
  CoinManager::coin(4);
  Log::Capture log;
  Tap(Cell(1));
  EXPECT_TRUE(log.Has("金币不足"));
  EXPECT_EQ(CoinManager::coin(), 4);
  EXPECT_EQ(Overlay(1), "PriceLock");
  EXPECT_TRUE(equipped.empty());

  CoinManager::coin(5);
  Tap(Cell(1));
  EXPECT_EQ(CoinManager::coin(), 0);
  EXPECT_TRUE(log.Has("购买 1"));
  EXPECT_TRUE(log.Has("装备 1"));
  EXPECT_EQ(equipped, std::vector<std::string>{"art/props/banana"});
  EXPECT_EQ(Overlay(1), "InUse");
  EXPECT_EQ(Overlay(0), "Owned");  // every cell was refreshed
  EXPECT_EQ(shop->shopItems[1].price, 0);
  EXPECT_EQ(SettingsStore::Get().GetString("ShopJsonKey"), ShopListToJson(shop->shopItems));
  EXPECT_EQ(SettingsStore::Get().GetInt("EquipedIdKey"), 1);
}

TEST_F(ShopScreen, TheKeysAreTakenOnlyOnceTheBoughtSkinIsStored) {
  // What a stop of the game right as the keys go would leave in the store.
  Open();
  CoinManager::coin(5);
  std::vector<std::string> storedAsTheKeysWent;
  CoinManager::UpdateCoin.push_back(
      {this,
       [&](int) { storedAsTheKeysWent.push_back(SettingsStore::Get().GetString("ShopJsonKey")); }});
  Tap(Cell(1));
  CoinManager::ClearBind(this);
  ASSERT_EQ(storedAsTheKeysWent.size(), 1u);
  std::vector<ShopItemClass> stored;
  std::string error;
  ASSERT_TRUE(ShopListFromJson(storedAsTheKeysWent[0], stored, error)) << error;
  ASSERT_GT(stored.size(), 1u);
  EXPECT_EQ(stored[1].price, 0) << "keys taken for a skin not yet kept";
  EXPECT_EQ(CoinManager::coin(), 0);
}

TEST_F(ShopScreen, AVideoAndPriceSkinEquipsOnItsLastVideoAndAgainWhenPaid) {
  Open();
  Tap(Cell(3));  // no video to show: nothing is asked for
  EXPECT_FALSE(AdsController::returnAction);

  AdsController::isVideoAvailable = true;
  Log::Capture log;
  Tap(Cell(3));
  AdsController::VideoReturn("");
  EXPECT_TRUE(log.Has("视频奖励 3"));
  EXPECT_EQ(Overlay(3), "VideoLock");
  EXPECT_EQ(TextOf(Cell(3) + "/VideoLock/Count"), "1");
  EXPECT_TRUE(equipped.empty());
  EXPECT_EQ(SettingsStore::Get().GetString("ShopJsonKey"), ShopListToJson(shop->shopItems));

  Tap(Cell(3));
  AdsController::VideoReturn("");
  EXPECT_EQ(equipped, std::vector<std::string>{"art/props/fish"});  // on the backgrounds at once
  EXPECT_EQ(Overlay(3), "PriceLock");                               // though its price is still due
  EXPECT_EQ(TextOf(Cell(3) + "/PriceLock/Price"), "4");

  CoinManager::coin(6);
  Tap(Cell(3));
  EXPECT_EQ(equipped, (std::vector<std::string>{"art/props/fish", "art/props/fish"}));
  EXPECT_EQ(Overlay(3), "InUse");
  EXPECT_EQ(CoinManager::coin(), 2);
  EXPECT_EQ(shop->shopItems[3], (ShopItemClass{3, 0, 0, 0}));
}

TEST_F(ShopScreen, TappingTheSkinInUseDoesNothingAndAnOwnedOneIsEquipped) {
  shop->shopItems[6].price = 0;
  Open();
  Tap(Cell(0));
  EXPECT_TRUE(equipped.empty());
  Tap(Cell(6));
  EXPECT_EQ(equipped, std::vector<std::string>{"art/props/cake"});
  EXPECT_EQ(Overlay(6), "InUse");
  EXPECT_EQ(Overlay(0), "Owned");
  Tap(Cell(0));
  EXPECT_EQ(Overlay(0), "InUse");
  EXPECT_EQ(Overlay(6), "Owned");
}

TEST_F(ShopScreen, TheVideoIconGreysWithinThreeSecondsWhenNoVideoCanPlay) {
  AdsController::isVideoAvailable = true;
  Open();
  Image* icon = Ui(4)->videoState.get();
  EXPECT_EQ(icon->GetColor(), (Color{1, 1, 1, 1}));
  AdsController::isVideoAvailable = false;
  Seconds(3.1f);
  EXPECT_EQ(icon->GetColor(), (Color{0.5f, 0.5f, 0.5f, 1}));
}

TEST_F(ShopScreen, TheCloseButtonHidesTheShopAndRunsTheOpenersReturnEveryTime) {
  Open();
  Tap("ShopPanel/CloseBtn");
  EXPECT_EQ(Find("[UI]/ShopPanel"), nullptr);
  EXPECT_EQ(returns, 1);
  Open();
  shop->shopPanel->Hide();
  EXPECT_EQ(returns, 2);
}

// Pointer down and up on the middle of the object, `held` seconds apart. A tester's (--debug) run
// unless a test says otherwise.
class Gesture : public ShopScreen {
 protected:
  void SetUp() override {
    ShopScreen::SetUp();
    App::SetDebugRun(true);
  }
  void TearDown() override {
    App::SetDebugRun(false);
    ShopScreen::TearDown();
  }
  void Press(const std::string& path, float held) {
    const Vec2 at = EventSystem::ScreenRectOf(*Find(path)).Center();
    Input::FeedPointer(0, at, true);
    Seconds(held);
    Input::FeedPointer(0, at, false);
    Frames(1);
  }
  void Taps(int n, float apart) {
    for (int i = 0; i < n; ++i) Press("ShopPanel/Ribbon", apart / 2), Seconds(apart / 2);
  }
};

TEST_F(Gesture, InAPlayersRunTheGestureGivesNothing) {
  App::SetDebugRun(false);
  Open();
  const int before = CoinManager::coin();
  Taps(5, 0.2f);
  Press("ShopPanel/Bag", 2.5f);
  EXPECT_FALSE(GameController::godmode);
  EXPECT_EQ(CoinManager::coin(), before);
}

TEST_F(Gesture, QuickTapsOnTheTitleThenAHoldOnTheBagTurnOnGodModeOnce) {
  Open();
  Press("ShopPanel/Bag", 2.5f);  // a hold alone does nothing
  EXPECT_FALSE(GameController::godmode);
  Taps(5, 0.6f);  // too slow: the count starts over
  Press("ShopPanel/Bag", 2.5f);
  EXPECT_FALSE(GameController::godmode);
  Taps(5, 0.2f);
  Press("ShopPanel/Bag", 1.5f);  // too short
  EXPECT_FALSE(GameController::godmode);
  Press("ShopPanel/Bag", 2.2f);
  EXPECT_TRUE(GameController::godmode);
  EXPECT_EQ(CoinManager::coin(), 99999);
  Taps(5, 0.2f);
  Press("ShopPanel/Bag", 2.5f);  // once per run
  EXPECT_EQ(CoinManager::coin(), 99999);

  // In god mode a video-locked skin unlocks at the tap, with no video played.
  AdsController::isVideoAvailable = true;
  Tap(Cell(4));
  EXPECT_EQ(Overlay(4), "InUse");
}

}  // namespace
}  // namespace brimble::testing
