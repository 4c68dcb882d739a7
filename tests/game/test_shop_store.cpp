// The shop's item list across launches: built from the catalogue on a first run, grown when an
// update adds skins, kept when the catalogue shrinks, rebuilt (and the old text kept) when the
// stored list is damaged; the equipped skin and its listeners.
#include "tests/game/economy_fixture.h"

namespace brimble::testing {
namespace {

// Starts the shop repeatedly within a test and compares the item list, the stored JSON and the log
// after each start. StartShop takes this scene and a catalogue text. What it finds in
// shopLoadVersion, ShopJsonKey and EquipedIdKey decides whether the list is built afresh or the
// stored one is merged with the catalogue, so tests set those keys, or let an earlier start write
// them, before the start they check. The scene's two picture lists are paired by position: item 0
// has apple and bee, item 3 fish and egg.
constexpr const char* kScene = R"(<Scene><Object name="Main">
  <Object name="Shop" active="false">
    <ShopManager sprites="art/props/apple;art/props/banana;art/props/cat;art/props/fish"
                 changesprites="art/props/bee;art/props/bird;art/props/cake;art/props/egg"/>
  </Object>
</Object></Scene>)";

// The four numbers are id, price, unLockLevel and videoCount, and each id equals the item's
// position. kFour only appends to kThree and kTwo only cuts its tail, so a change in a shared item
// after a relaunch comes from the stored list.
const std::string kThree = Catalogue({{0, 0, 0, 0}, {1, 7, 0, 0}, {2, 3, 2, 2}});
const std::string kFour = Catalogue({{0, 0, 0, 0}, {1, 7, 0, 0}, {2, 3, 2, 2}, {3, 0, 0, 1}});
const std::string kTwo = Catalogue({{0, 0, 0, 0}, {1, 7, 0, 0}});

using Shop = EconomyWorld;

TEST_F(Shop, FirstLaunchBuildsTheListFromTheCatalogueAndEquipsItemZero) {
  // Id 2 would be valid in a three-item list, so its replacement by 0 comes from this being a
  // first launch, not from a range check.
  SettingsStore::Get().SetInt("EquipedIdKey", 2);  // left over from nothing: a fresh list wins
  ShopManager* shop = StartShop(kScene, kThree);
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(ShopManager::Instance.get(), shop);
  EXPECT_EQ(shop->shopItems,
            (std::vector<ShopItemClass>{{0, 0, 0, 0}, {1, 7, 0, 0}, {2, 3, 2, 2}}));
  EXPECT_EQ(shop->equipId, 0);
  SettingsStore& s = SettingsStore::Get();
  EXPECT_EQ(s.GetInt("shopLoadVersion"), 1);
  EXPECT_EQ(s.GetInt("EquipedIdKey", -1), 0);
  // The text is compared whole, so member order and spacing are fixed here, although reading it
  // back goes by name.
  EXPECT_EQ(s.GetString("ShopJsonKey"), R"([{"id":0,"price":0,"unLockLevel":0,"videoCount":0},)"
                                        R"({"id":1,"price":7,"unLockLevel":0,"videoCount":0},)"
                                        R"({"id":2,"price":3,"unLockLevel":2,"videoCount":2}])");

  std::vector<std::pair<std::string, std::string>> heard;
  shop->BindEvent(this,
                  [&](const Sprite& a, const Sprite& b) { heard.emplace_back(a.path, b.path); });
  ASSERT_EQ(heard.size(), 1u);  // at once, with item 0's two pictures
  EXPECT_EQ(heard[0], (std::pair<std::string, std::string>{"art/props/apple", "art/props/bee"}));
}

struct Relaunch {
  const char* name;
  std::string storedCatalogue, newCatalogue;
  // The larger of the two catalogues' sizes, as a relaunch adds items but removes none: storing
  // four and then offering two still gives 4.
  size_t expectedCount;
  bool updateLogged;
};

class ShopRelaunch : public EconomyWorld, public ::testing::WithParamInterface<Relaunch> {};

TEST_P(ShopRelaunch, StoredProgressSurvivesAndOnlyNewItemsAreAppended) {
  const Relaunch& c = GetParam();
  ShopManager* shop = StartShop(kScene, c.storedCatalogue);
  // The catalogues have videoCount 2 and price 7 in these places, so finding 1 and 0 after the
  // relaunch proves they came from the store. The stored catalogue needs at least three items for
  // index 2 to exist.
  shop->shopItems[2].videoCount = 1;  // progress of the first run
  shop->shopItems[1].price = 0;
  shop->equipId = 1;
  shop->SaveShop();
  // Taken after SaveShop, so it includes the edits. A relaunch that adds nothing must leave this
  // text byte for byte the same.
  const std::string before = SettingsStore::Get().GetString("ShopJsonKey");

  Log::ClearHistory();
  shop = StartShop(kScene, c.newCatalogue);
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(shop->shopItems.size(), c.expectedCount);
  EXPECT_EQ(shop->shopItems[1], (ShopItemClass{1, 0, 0, 0}));
  EXPECT_EQ(shop->shopItems[2], (ShopItemClass{2, 3, 2, 1}));
  EXPECT_EQ(shop->equipId, 1);
  EXPECT_EQ(Log::HasLine("UpdateShop"), c.updateLogged);
  if (c.updateLogged) {
    EXPECT_EQ(shop->shopItems.back(), (ShopItemClass{3, 0, 0, 1}));
    // The stored text must already contain the new item, so the growth is saved during the start
    // and does not wait for a later SaveShop.
    EXPECT_EQ(SettingsStore::Get().GetString("ShopJsonKey"), ShopListToJson(shop->shopItems));
  } else {
    EXPECT_EQ(SettingsStore::Get().GetString("ShopJsonKey"), before);
  }
}

INSTANTIATE_TEST_SUITE_P(Catalogues, ShopRelaunch,
                         ::testing::Values(Relaunch{"grown", kThree, kFour, 4, true},
                                           Relaunch{"unchanged", kThree, kThree, 3, false},
                                           Relaunch{"shrunk", kFour, kTwo, 4, false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(Shop, ADamagedStoredListIsKeptAsideAndRebuiltWithTheEquippedSkinKept) {
  SettingsStore& s = SettingsStore::Get();
  s.SetInt("shopLoadVersion", 1);
  // Id 1 is outside the one-item stored list but inside the rebuilt list of three, so it survives
  // only if it is checked against the finished list.
  s.SetInt("EquipedIdKey", 1);
  s.SetString("ShopJsonKey", R"([{"id":0,"price":"free"}])");
  ShopManager* shop = StartShop(kScene, kThree);
  EXPECT_EQ(shop->shopItems.size(), 3u);
  EXPECT_EQ(shop->equipId, 1);
  EXPECT_EQ(s.GetString("ShopJsonKey.damaged"), R"([{"id":0,"price":"free"}])");
  EXPECT_EQ(s.GetString("ShopJsonKey"), ShopListToJson(shop->shopItems));
}

// The shop list read member by member: an odd member takes the catalogue's value for its place
// (a negative price is no price to pay), the other members of the item, and what the player paid
// or watched for, are kept; the list as it was stays under a backup key of its own.
TEST_F(Shop, AStoredListIsReadMemberByMemberKeepingWhatWasPaid) {
  // With price -50 and videoCount 0, the price falls back to 3 while the valid 0 stays, giving {2,
  // 3, 2, 0}. 99999999999 does not fit a 32-bit int, so that count falls back to 2 while the paid
  // price 0 stays.
  const struct {
    const char* what;
    const char* item2;       // the third item as stored (the catalogue's is 2, 3, 2, 2)
    ShopItemClass expected;  // id, price, unLockLevel, videoCount
  } cases[] = {
      {"paid, with a mistyped video count", R"({"id":2,"price":0,"unLockLevel":2,"videoCount":"x"})",
       {2, 0, 2, 2}},
      {"a negative price", R"({"id":2,"price":-50,"unLockLevel":2,"videoCount":0})", {2, 3, 2, 0}},
      {"a huge video count", R"({"id":2,"price":0,"unLockLevel":2,"videoCount":99999999999})",
       {2, 0, 2, 2}},
      {"members missing", R"({"price":0})", {2, 0, 2, 2}},
      {"not an object", R"("skin")", {2, 3, 2, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SettingsStore& s = SettingsStore::Get();
    // Clears the previous case's backup as well as its list, so the ShopJsonKey.damaged found
    // below was written by this case's start.
    s.DeleteAll();
    s.SetInt("shopLoadVersion", 1);
    const std::string text = std::string(R"([{"id":0,"price":0,"unLockLevel":0,"videoCount":0},)") +
                             R"({"id":1,"price":0,"unLockLevel":0,"videoCount":0},)" + c.item2 + "]";
    s.SetString("ShopJsonKey", text);
    Log::Capture log;
    ShopManager* shop = StartShop(kScene, kThree);
    ASSERT_EQ(shop->shopItems.size(), 3u);
    EXPECT_EQ(shop->shopItems[1], (ShopItemClass{1, 0, 0, 0})) << "the paid item beside it";
    EXPECT_EQ(shop->shopItems[2], c.expected);
    EXPECT_EQ(s.GetString("ShopJsonKey.damaged"), text);
    EXPECT_EQ(s.GetString("ShopJsonKey"), ShopListToJson(shop->shopItems));
    bool said = false;
    for (const auto& l : log.Lines()) said |= l.rfind("ShopManager: warning: the stored shop list's item 2", 0) == 0;
    EXPECT_TRUE(said) << ::testing::PrintToString(log.Lines());
  }
}

TEST_F(Shop, ADamagedEquippedIdFallsBackToTheStartingSkin) {
  // This start writes the list and shopLoadVersion. Without it the first pass of the loop would be
  // a first launch, which equips 0 whatever was stored, and the fallback would not be tested.
  ShopManager* shop = StartShop(kScene, kThree);
  // 3 is one past the last id. The scene does have a fourth picture pair, so the limit is the item
  // count and not the picture count.
  for (int bad : {3, -1, 77}) {
    SCOPED_TRACE(bad);
    SettingsStore::Get().SetInt("EquipedIdKey", bad);
    Log::Capture log;
    shop = StartShop(kScene, kThree);
    EXPECT_EQ(shop->equipId, 0);
    // The default -5 tells a stored 0 from a missing key: the corrected id must be written back,
    // not just used.
    EXPECT_EQ(SettingsStore::Get().GetInt("EquipedIdKey", -5), 0);
    EXPECT_EQ(log.Lines().size(), 1u) << ::testing::PrintToString(log.Lines());
  }
  SettingsStore::Get().SetInt("EquipedIdKey", 2);
  shop = StartShop(kScene, kThree);
  EXPECT_EQ(shop->equipId, 2);
}

TEST_F(Shop, StoredMembersAreMatchedByNameNotByPlace) {
  SettingsStore& s = SettingsStore::Get();
  s.SetInt("shopLoadVersion", 1);
  s.SetString("ShopJsonKey", R"([{"videoCount":0,"unLockLevel":0,"price":0,"id":0},)"
                             R"({"price":4,"id":1,"videoCount":0,"unLockLevel":0},)"
                             R"({"unLockLevel":2,"videoCount":2,"id":2,"price":1}])");
  // The stored prices 4 and 1 differ from the catalogue's 7 and 3, so a fallback to the catalogue
  // would show in the checks below.
  ShopManager* shop = StartShop(kScene, kThree);
  EXPECT_EQ(shop->shopItems[1], (ShopItemClass{1, 4, 0, 0}));
  EXPECT_EQ(shop->shopItems[2], (ShopItemClass{2, 1, 2, 2}));
}

TEST_F(Shop, AFaultyCatalogueItemIsReportedWithItsLineAndTheItemsBeforeItKept) {
  // A negative value is as faulty as a word: a negative price would pay the player keys.
  for (const auto& [bad, member] : {std::pair{"price=\"lots\"", "price"},
                                    std::pair{"price=\"-5\"", "price"}}) {
    SCOPED_TRACE(bad);
    Log::Capture cap;
    ShopManager* shop = StartShop(kScene, std::string("<Shop>\n") +
                                              "  <Item id=\"0\" price=\"0\" unlocklevel=\"0\" "
                                              "videocount=\"0\"/>\n  <Item id=\"1\" " +
                                              bad +
                                              " unlocklevel=\"0\" videocount=\"0\"/>\n"
                                              "  <Item id=\"2\" price=\"1\" unlocklevel=\"0\" "
                                              "videocount=\"0\"/>\n</Shop>");
    // Item 2 is well formed yet absent: loading stops at the first bad item instead of skipping
    // it, which keeps each id equal to its position.
    EXPECT_EQ(shop->shopItems, (std::vector<ShopItemClass>{{0, 0, 0, 0}}));
    EXPECT_TRUE(cap.Has(std::string("ShopManager: error: Resources/Xml/TestShop.xml:3: item "
                                    "<Item> needs a whole number \"") +
                        member + "\"; the catalogue stops before it"))
        << ::testing::PrintToString(cap.Lines());
  }
  // A negative id, as the catalogue fuzzer found it: refused the same way.
  Log::Capture cap;
  ShopManager* shop = StartShop(kScene,
                                "<Shop>\n  <Item id=\"0\" price=\"0\" unlocklevel=\"0\" "
                                "videocount=\"0\"/>\n  <Item id=\"-4\" price=\"0\" "
                                "unlocklevel=\"0\" videocount=\"2\"/>\n</Shop>");
  EXPECT_EQ(shop->shopItems.size(), 1u);
}

TEST_F(Shop, EquippingTellsEveryListenerUntilItIsCleared) {
  ShopManager* shop = StartShop(kScene, kThree);
  std::vector<std::string> a, b;
  // Binding calls the listener at once with the equipped item 0, so both lists open with apple
  // before anything is equipped.
  shop->BindEvent(&a,
                  [&](const Sprite& m, const Sprite& c) { a.push_back(m.path + "|" + c.path); });
  shop->BindEvent(&b, [&](const Sprite& m, const Sprite&) { b.push_back(m.path); });
  shop->EquipShopItem(3);
  // The pointer given to BindEvent identifies the listener. Only b is removed, so the next change
  // reaches a alone: a ends with three entries, b with two.
  shop->ClearBind(&b);
  shop->EquipShopItem(1);
  EXPECT_EQ(
      a, (std::vector<std::string>{"art/props/apple|art/props/bee", "art/props/fish|art/props/egg",
                                   "art/props/banana|art/props/bird"}));
  EXPECT_EQ(b, (std::vector<std::string>{"art/props/apple", "art/props/fish"}));
  EXPECT_EQ(SettingsStore::Get().GetInt("EquipedIdKey"), 1);
}

}  // namespace
}  // namespace brimble::testing
