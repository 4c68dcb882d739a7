// The string tables: language choice, and a start stopped by a broken text resource.
#include <unistd.h>

#include <fstream>

#include "game/framework/LanguageActive.h"
#include "game/level/LevelController.h"
#include "tests/game/test_framework_fixture.h"

namespace brimble::testing {
namespace {

// Loads the UI and level texts, then checks the text found for a language or the message that
// stops a start. Most tests call ResetGameState with a language and then load. LoadStringXml fills
// the tables directly, while a scene holding a GameEntry runs the load itself and leaves a failure
// in StartError. CheckTextIds compares the loaded tables with what the scene asks for, so it needs
// both in place first.
class Strings : public GameWorld {
 protected:
  void SetUp() override {
    GameWorld::SetUp();
    // Set after the base SetUp, so nothing done there can replace this root.
    Resources::SetRoot(BRIMBLE_FIXTURES_DIR "/spine");
  }
};

TEST_F(Strings, ChineseCodesGiveChineseTextsAndEveryOtherLanguageEnglish) {
  struct Case {
    int language;
    const char* title;
  };
  for (const Case c : {Case{6, "三"}, Case{40, "三"}, Case{41, "三"}, Case{10, "Three"},
                       Case{22, "Three"}, Case{42, "Three"}}) {
    SCOPED_TRACE(c.language);
    ResetGameState(c.language);
    std::string err;
    ASSERT_TRUE(GameEntryBase::LoadStringXml(&err)) << err;
    EXPECT_EQ(StringClass::Level(2, 0), c.title);
    // The level numbers come from the same load but must not vary with the language.
    EXPECT_EQ(LevelController::levelNumbers, (std::vector<int>{1, 2, 3, 4, 5}));
  }
}

TEST_F(Strings, TheLanguageIsReadFromTheDeviceOnceAndCached) {
  ZepKit::firstloadenglish = true;
  Device::SetSystemLanguage(41);
  EXPECT_EQ(ZepKit::Language(), 41);
  // The device now reports 22, but the 41 taken by the first call stays.
  Device::SetSystemLanguage(22);
  EXPECT_EQ(ZepKit::Language(), 41) << "a change takes effect at the next start";
}

TEST_F(Strings, LanguageActiveShowsItsObjectOnlyForItsExactLanguage) {
  // Without a language attribute the object is shown for 10. Code 40 gets Chinese texts in the
  // test above, yet it does not match language="Chinese", which here means 6.
  for (const auto& [language, shown] :
       {std::pair{10, true}, std::pair{6, false}, std::pair{40, false}}) {
    SCOPED_TRACE(language);
    ResetGameState(language);
    LoadText(R"(<Object name="Sign"><LanguageActive/></Object>)");
    // back() is the root loaded last, so a Sign left from an earlier load is not read by mistake.
    EXPECT_EQ(Scene::Get().Roots().back()->ActiveSelf(), shown);
    LoadText(R"(<Object name="Sign"><LanguageActive language="Chinese"/></Object>)");
    EXPECT_EQ(Scene::Get().Roots().back()->ActiveSelf(), language == 6);
  }
}

// A copy of the fixture's resources with one broken level-text file.
TEST_F(Strings, ABrokenLevelTextResourceStopsTheStartNamingTheFileAndLine) {
  struct Case {
    const char* what;
    const char* xml;  // nullptr: the file is missing
    const char* expected;
  };
  const Case cases[] = {
      {"malformed", "<Strings>\n  <Level id=\"0\" number=\"1\">\n  </Leve>\n</Strings>\n",
       "Resources/Xml/Brimble2.xml:3: malformed XML"},
      {"bad number",
       "<Strings>\n  <Level id=\"0\" number=\"1\"/>\n  <Level id=\"x\" "
       "number=\"2\"/>\n</Strings>\n",
       "Resources/Xml/Brimble2.xml:3: <Level> \"id\""},
      {"absent number", "<Strings>\n  <Level id=\"0\"/>\n</Strings>\n",
       "Resources/Xml/Brimble2.xml:2: <Level> \"number\""},
      {"repeated id",
       "<Strings>\n<Level id=\"0\" number=\"1\"/>\n<Level id=\"0\" number=\"2\"/>\n</Strings>\n",
       "Resources/Xml/Brimble2.xml:3: repeated level id 0"},
      {"repeated text",
       "<Strings>\n<Level id=\"0\" number=\"1\">\n<T id=\"1\"/>\n<T "
       "id=\"1\"/>\n</Level>\n</Strings>\n",
       "Resources/Xml/Brimble2.xml:4: repeated text id 1"},
      {"missing", nullptr, "Resources/Xml/Brimble2.xml: no such resource"},
  };
  const auto root = dir / "assets";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "Resources/Xml");
    std::filesystem::copy(BRIMBLE_FIXTURES_DIR "/spine/Resources/Xml/UIXml.xml",
                          root / "Resources/Xml/UIXml.xml");
    if (c.xml) std::ofstream(root / "Resources/Xml/Brimble2.xml") << c.xml;
    Resources::SetRoot(root);
    Scene::Get().Clear();
    ResetGameState();
    // The copied UI file has a text 7 of its own. If the UI table were replaced before the level
    // file had been read, this entry would be lost although the start fails, so both files must
    // load before either table changes.
    StringClass::uiDict = {{7, "kept"}};
    LoadText(R"(<Scene><Object name="Main"><GameEntry/><Object name="Child"/></Object></Scene>)");
    EXPECT_NE(GameEntryBase::StartError().find(c.expected), std::string::npos)
        << GameEntryBase::StartError();
    EXPECT_EQ(Find("Main"), nullptr) << "nothing of the scene goes on";
    EXPECT_EQ(StringClass::uiDict[7], "kept") << "a failed load replaces no table";
  }
}

}  // namespace
}  // namespace brimble::testing

namespace brimble::testing {
namespace {

// Every text the scene's components and its levels will ask for is looked up as the texts load:
// a missing one stops the start naming the id and who shows it, instead of a blank label later.
TEST_F(Strings, AMissingTextIdStopsTheStartNamingItAndWhoAsks) {
  const struct {
    const char* what;
    const char* objects;   // placed beside the entry
    int dropLevel, dropText;  // a level text taken out of the fixture's, or -1
    const char* expected;  // empty: the start goes on
  } cases[] = {
      {"all present", R"(<Object name="L"><StringLabel id="7"/></Object>)", -1, -1, ""},
      {"a label", R"(<Object name="Ribbon"><StringLabel id="77"/></Object>)", -1, -1,
       "Resources/Xml/UIXml.xml: no UI text 77 (the label Main/Ribbon shows it)"},
      {"a rating-box caption", R"(<Object name="R"><RateManager title="@88"/></Object>)", -1, -1,
       "Resources/Xml/UIXml.xml: no UI text 88 (the rating box shows it)"},
      {"a level's title", R"(<Object name="LC"><LevelController/></Object>)", 2, 0,
       "Resources/Xml/Brimble2.xml: level 2 has no text 0 (its title)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Objects left from an earlier case would be checked too: Ribbon's missing text 77 would make
    // the later cases fail.
    Scene::Get().Clear();
    ResetGameState();
    std::string err;
    ASSERT_TRUE(GameEntryBase::LoadStringXml(&err)) << err;
    // Taken out after loading, so the file stays intact and the next case's LoadStringXml brings
    // the text back. A dropLevel of -1 leaves the table as loaded.
    if (c.dropLevel >= 0) StringClass::stringDict[c.dropLevel].erase(c.dropText);
    LoadText(std::string(R"(<Scene><Object name="Main">)") + c.objects + "</Object></Scene>");
    err.clear();
    // The check must succeed exactly when the expected message is empty. err was cleared just
    // before, so it holds only what this call reports.
    EXPECT_EQ(GameEntryBase::CheckTextIds(&err), std::string(c.expected).empty()) << err;
    EXPECT_EQ(err, c.expected);
  }
}

// A text id the tables lack is a content error: in every build the line is logged and the text is
// empty; so are the screen facts asked before the screen exists. Nothing stops, nothing asserts.
TEST_F(Strings, MissingTextsAndScreenFactsAreLoggedAndEmptyInEveryBuild) {
  Log::ClearHistory();
  EXPECT_EQ(StringClass::Level(9999, 0), "");
  EXPECT_EQ(StringClass::UI(9999), "");
  EXPECT_TRUE(Log::HasLine("StringClass: error: no text 0 for level 9999"));
  EXPECT_TRUE(Log::HasLine("StringClass: error: no UI text 9999"));
  ASSERT_EQ(Scene::Get().Find("[UI]"), nullptr);
  EXPECT_EQ(ZepKit::UISize(), Vec2{});
  EXPECT_EQ(ZepKit::WorldToUgui({1, 2, 0}), Vec2{});
  EXPECT_TRUE(Log::HasLine(
      "ZepKit: error: UISize asked before a \"[UI]\" object with a rectangle exists"));
  EXPECT_TRUE(Log::HasLine("ZepKit: error: WorldToUgui without a camera"));
}

}  // namespace
}  // namespace brimble::testing
