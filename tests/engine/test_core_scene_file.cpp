// Scene and prefab files: what a good file builds, and the message each broken file gives.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/core/Scene.h"
#include "engine/files/Log.h"
#include "engine/files/Resources.h"
#include "engine/files/SceneFile.h"
#include "tests/engine/core_probe.h"

namespace brimble::test {
namespace {

// Feeds small scene and prefab texts to SceneFile::Parse and checks either the tree they build or
// the error they give, down to file and line. Broken texts run through one table-driven check,
// which also counts living entities to show that a refused file leaves none behind. The remaining
// parser tests use a fixture that writes prefabs into a temporary folder and points Resources at
// it; they then read Probe fields, fire event lists or copy the tree into the running scene. The
// Resources root is shared by the process, so the fixture sets it back to the game's assets after
// each test.
struct BrokenCase {
  const char* name;
  const char* xml;
  const char* message;  // the whole error text: file:line: message
};

// Runs with whatever assets root is set at the time, so the MissingPrefab case relies on that root
// holding no prefab of the name it uses.
class SceneFileErrors : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(SceneFileErrors, StopsTheLoadNamingFileLineAndName) {
  const BrokenCase& c = GetParam();
  // Taken before the parse. Since roots must come back empty, a higher count afterwards would mean
  // objects of the half-built tree that nobody owns.
  const uint32_t before = detail::LiveEntityCount();
  SceneFile::Roots roots;
  std::string error;
  EXPECT_FALSE(SceneFile::Parse(c.xml, "broken.xml", roots, error));
  EXPECT_EQ(error, c.message);
  EXPECT_TRUE(roots.empty());
  EXPECT_EQ(detail::LiveEntityCount(), before) << "nothing of the half-read tree survives";
}

// The newlines inside each XML text decide the line its message must name: BadNumber has two
// before the Probe element, hence broken.xml:3. Component indexes count from 0, so with two Probes
// on the object ".#Probe:2" is one past the end, and with one Probe "Probe:1" is. The case name
// becomes part of the test's name, so a new one must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Table, SceneFileErrors,
    ::testing::Values(
        BrokenCase{"UnknownType", "<Scene>\n<Object name=\"A\">\n  <Wobble/>\n</Object></Scene>",
                   "broken.xml:3: unknown component type \"Wobble\""},
        BrokenCase{"UnknownField", "<Object name=\"A\">\n<Probe nuber=\"3\"/></Object>",
                   "broken.xml:2: unknown field \"nuber\" on Probe"},
        BrokenCase{"BadNumber", "<Object>\n\n<Probe number=\"3x\"/></Object>",
                   "broken.xml:3: field \"number\" of Probe: bad number \"3x\""},
        BrokenCase{"BadFloat", "<Object><Probe speed=\"fast\"/></Object>",
                   "broken.xml:1: field \"speed\" of Probe: bad number \"fast\""},
        BrokenCase{"RepeatedAttribute", "<Object>\n<Probe number=\"1\" number=\"2\"/></Object>",
                   "broken.xml:2: repeated attribute \"number\" on <Probe>"},
        BrokenCase{"DanglingReference", "<Object name=\"A\">\n<Probe other=\"Nowhere\"/></Object>",
                   "broken.xml:2: reference \"Nowhere\" names no object"},
        BrokenCase{"WrongComponentType",
                   "<Object name=\"A\"><Object name=\"B\"/>\n<Probe peer=\"B\"/></Object>",
                   "broken.xml:2: \"B\" has no component of the field's type"},
        BrokenCase{"UnknownMethod",
                   "<Object name=\"A\"><Probe>\n<onFire><Call object=\".\" "
                   "method=\"Probe._Nope\"/></onFire></Probe></Object>",
                   "broken.xml:2: field \"onFire\" of Probe: unknown method \"Probe._Nope\""},
        BrokenCase{
            "BadConstant",
            "<Object name=\"A\"><Probe>\n<onFire><Call object=\".\" method=\"Probe._Add\" "
            "arg=\"two\"/></onFire></Probe></Object>",
            "broken.xml:2: field \"onFire\" of Probe: bad int argument \"two\" for \"Probe._Add\""},
        BrokenCase{"MissingConstant",
                   "<Object name=\"A\"><Probe>\n<onFire><Call object=\".\" "
                   "method=\"Probe._Add\"/></onFire></Probe></Object>",
                   "broken.xml:2: field \"onFire\" of Probe: method \"Probe._Add\" needs an arg"},
        BrokenCase{"BindingTargetLacksType",
                   "<Object name=\"A\"><Object name=\"B\"/><Probe>\n<onFire><Call object=\"B\" "
                   "method=\"Probe._Fire\"/></onFire></Probe></Object>",
                   "broken.xml:2: \"A/B\" has no Probe for \"Probe._Fire\""},
        BrokenCase{"BadBoolOnObject", "<Object active=\"yes\"/>",
                   "broken.xml:1: bad bool \"yes\" for active"},
        BrokenCase{"UnknownObjectAttribute", "<Object colour=\"red\"/>",
                   "broken.xml:1: unknown attribute \"colour\" on <Object>"},
        BrokenCase{"Malformed", "<Object>\n<Probe>\n</Object>",
                   "broken.xml:3: malformed XML: Start-end tags mismatch"},
        BrokenCase{"WrongRoot", "<Level/>",
                   "broken.xml:1: the root element must be <Object> or <Scene>, not <Level>"},
        BrokenCase{"FieldTwice",
                   "<Object><Probe numbers=\"1\">\n<numbers><Item "
                   "value=\"2\"/></numbers></Probe></Object>",
                   "broken.xml:2: field \"numbers\" is given twice"},
        BrokenCase{"StrayListItem",
                   "<Object><Probe>\n<numbers><Thing value=\"2\"/></numbers></Probe></Object>",
                   "broken.xml:2: field \"numbers\" of Probe: unexpected <Thing> in a list (use "
                   "<Item value=\"...\"/>)"},
        BrokenCase{"ComponentIndexBeyondTheObjects",
                   "<Object name=\"A\"><Probe/>\n<Probe peer=\".#Probe:2\"/></Object>",
                   "broken.xml:2: \".#Probe:2\" has no component of the field's type named Probe "
                   "at index 2 (it has 2)"},
        BrokenCase{"ComponentIndexNotANumber",
                   "<Object name=\"A\">\n<Probe peer=\".#Probe:-1\"/></Object>",
                   "broken.xml:2: bad component index in \".#Probe:-1\""},
        BrokenCase{"CallIndexBeyondTheObjects",
                   "<Object name=\"A\"><Probe>\n<onFire><Call object=\".\" "
                   "method=\"Probe:1._Fire\"/></onFire></Probe></Object>",
                   "broken.xml:2: \"A\" has no Probe at index 1 (it has 1) for \"Probe:1._Fire\""},
        BrokenCase{
            "CallIndexOnTheObjectItself",
            "<Object name=\"A\"><Probe>\n<onFire><Call object=\".\" "
            "method=\"Object:1.SetActive\" arg=\"true\"/></onFire></Probe></Object>",
            "broken.xml:2: field \"onFire\" of Probe: \"Object\" takes no component index in "
            "method \"Object:1.SetActive\""},
        BrokenCase{"SceneTargetWithoutAPath",
                   "<Object name=\"A\"><Probe>\n<onFire><Call object=\"scene:\" "
                   "method=\"Probe._Fire\"/></onFire></Probe></Object>",
                   "broken.xml:2: field \"onFire\" of Probe: \"scene:\" needs a path for "
                   "\"Probe._Fire\""},
        BrokenCase{"SceneTargetOfAnUnknownType",
                   "<Object name=\"A\"><Probe>\n<onFire><Call object=\"scene:Shared\" "
                   "method=\"Wobble._Fire\"/></onFire></Probe></Object>",
                   "broken.xml:2: field \"onFire\" of Probe: unknown type \"Wobble\" in method "
                   "\"Wobble._Fire\""},
        BrokenCase{"MissingPrefab", "<Object>\n<Use prefab=\"prefabs/NoSuchThing\"/></Object>",
                   "broken.xml:2: no prefab file \"prefabs/NoSuchThing\""},
        BrokenCase{"PrefabOutsideAssets", "<Object>\n<Use prefab=\"../../etc/passwd\"/></Object>",
                   "broken.xml:2: bad prefab name \"../../etc/passwd\""}),
    [](const auto& p) { return std::string(p.param.name); });

// Prefabs have to exist as files because Use elements and "prefab:" references find them by name
// through Resources, while the outer text goes straight to Parse.
class SceneFileGood : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs that run at the same time out of each other's folder.
    dir = std::filesystem::temp_directory_path() / ("brimble-assets-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "prefabs");
    // The stream is a temporary, so the file is closed and complete at the end of this statement,
    // before a test can read it.
    std::ofstream(dir / "prefabs/Hud.xml")
        << R"(<Object name="Hud"><Probe label="hud" other="/Title"/>
      <Object name="Title"><Probe label="title"/></Object></Object>)";
    // Two of a kind on one object, told apart by index.
    std::ofstream(dir / "prefabs/Twins.xml")
        << R"(<Object name="Twins"><Probe label="first"/><Probe label="second"/></Object>)";
    // A prefab whose reference fields all wait for the end of the file to be resolved.
    std::ofstream(dir / "prefabs/Pending.xml")
        << R"(<Object name="Pending"><Probe targets="A;B" other="A" peer="B#Probe">
        <onFire><Call object="A" method="Object.SetActive" arg="false"/></onFire>
        <onText><Call object="B" method="Probe._Say"/></onText></Probe>
        <Object name="A"/><Object name="B"><Probe/></Object></Object>)";
    // Places itself, so expanding it would never end unless the loader notices the repetition.
    std::ofstream(dir / "prefabs/Loop.xml")
        << R"(<Object name="L"><Use prefab="prefabs/Loop"/></Object>)";
    std::ofstream(dir / "prefabs/BadInside.xml")
        << "<Object name=\"X\">\n\n<Probe number=\"q\"/></Object>";
    // From here on a name such as prefabs/Hud means prefabs/Hud.xml inside dir.
    Resources::SetRoot(dir);
  }
  void TearDown() override {
    // The root goes back before the folder is deleted, so Resources is not left pointing at a
    // folder that is gone.
    Resources::SetRoot(BRIMBLE_ASSETS_DIR);
    std::filesystem::remove_all(dir);
  }
  // Tests may write further prefabs below it, as the nesting test does; TearDown removes them with
  // the rest.
  std::filesystem::path dir;
};

// Paths are read from where they are written: the Set element names Title from the placed prefab's
// root, while the level's own Probe goes through the new name, MyHud/Title. Both reach the same
// object.
TEST_F(SceneFileGood, UsePlacesAPrefabWithOverridesAndItsOwnRoot) {
  SceneFile::Roots roots;
  std::string error;
  ASSERT_TRUE(SceneFile::Parse(R"(<Object name="Level">
      <Use prefab="prefabs/Hud" name="MyHud" pos="1,2">
        <Set object="Title" component="Probe" field="label" value="changed"/>
      </Use>
      <Probe other="MyHud/Title"/></Object>)",
                               "level.xml", roots, error))
      << error;
  SceneObject* hud = roots[0]->Find("MyHud");
  ASSERT_NE(hud, nullptr);
  // A position of two numbers leaves z at 0.
  EXPECT_EQ(hud->LocalPosition(), (Vec3{1, 2, 0}));
  EXPECT_EQ(hud->Find("Title")->GetComponent<Probe>()->label, "changed");
  EXPECT_EQ(hud->GetComponent<Probe>()->other.get(), hud->Find("Title"))
      << "\"/\" is the prefab's own root";
  EXPECT_EQ(roots[0]->GetComponent<Probe>()->other.get(), hud->Find("Title"));
}

// Covers the three places that accept an index: the component of a Set, a reference field and the
// method of a Call.
TEST_F(SceneFileGood, AnIndexAddressesTheSecondComponentOfAKindInRefsCallsAndOverrides) {
  SceneFile::Roots roots;
  std::string error;
  ASSERT_TRUE(SceneFile::Parse(R"(<Object name="Level">
      <Use prefab="prefabs/Twins" name="T">
        <Set object="." component="Probe:1" field="number" value="7"/>
      </Use>
      <Probe peer="T#Probe:1" other="T">
        <onFire>
          <Call object="T" method="Probe:1._Add" arg="5"/>
          <Call object="T" method="Probe._Add" arg="1"/>
        </onFire>
      </Probe></Object>)",
                               "level.xml", roots, error))
      << error;
  SceneObject* twins = roots[0]->Find("T");
  ASSERT_EQ(twins->Components().size(), 2u);
  // The casts hold because Twins has nothing but two Probes, kept in file order: "first", then
  // "second".
  auto* first = static_cast<Probe*>(twins->Components()[0].get());
  auto* second = static_cast<Probe*>(twins->Components()[1].get());
  EXPECT_EQ(first->number, 0) << "the override reached the second only";
  EXPECT_EQ(second->number, 7);
  Probe* user = roots[0]->GetComponent<Probe>();
  EXPECT_EQ(user->peer.get(), second);
  // The two calls land on different components: the second goes from the overridden 7 to 7 + 5 =
  // 12, the first from 0 to 0 + 1 = 1.
  user->onFire.Invoke();
  EXPECT_EQ(second->number, 12);
  EXPECT_EQ(first->number, 1) << "without an index the first is meant";

  // The printed reference names the index, and reads back to the same component.
  const FieldInfo* peer = user->Type()->FindField("peer");
  // The printed path starts at the root object, Level, although the file gave it relative to the
  // object holding the Probe, as T.
  EXPECT_EQ(peer->format(user), "Level/T#Probe:1");
  // Index 0 is left out when printing, matching the rule that a name without an index means the
  // first component.
  user->peer = first;
  EXPECT_EQ(peer->format(user), "Level/T#Probe");
}

// A level file cannot name the shared objects that live beside it while it loads; "scene:PATH"
// finds them in the running scene each time the list fires, also from a copy of the file's tree.
TEST_F(SceneFileGood, ASceneTargetIsLookedUpWhenTheListFires) {
  SceneFile::Roots roots;
  std::string error;
  ASSERT_TRUE(SceneFile::Parse(R"(<Object name="Level"><Probe>
        <onFire>
          <Call object="scene:Shared/Player" method="Probe:1._Add" arg="5"/>
          <Call object="scene:Shared/Player" method="Object.SetActive" arg="false"/>
        </onFire>
        <onText><Call object="scene:Shared/Player" method="Probe._Say"/></onText>
      </Probe></Object>)",
                               "level.xml", roots, error))
      << error << " (the target need not exist while the file loads)";
  // The parsed tree is kept out of the scene: its lists can be fired while there is no target, and
  // it then serves as the source of the copy.
  std::unique_ptr<SceneObject> level = std::move(roots[0]);
  const Probe* tmpl = level->GetComponent<Probe>();
  Log::Capture log;
  tmpl->onFire.Invoke();  // nothing there yet: a warning, no crash
  EXPECT_TRUE(log.Has(
      "EventList: warning: no active object \"Shared/Player\" in the scene for \"_Add\""));

  SceneObject* shared = Scene::Get().CreateObject("Shared");
  SceneObject* player = shared->AddChild("Player");
  // The two Probes tell the calls apart: _Add names index 1 and must change the second, _Say has
  // no index and must reach the first.
  auto* first = player->AddComponent<Probe>();
  auto* second = player->AddComponent<Probe>();
  // Copied after Player exists, yet the copy does not depend on that: its calls keep the path and
  // search the scene when they fire.
  SceneObject* live = Scene::Get().Instantiate(*level);
  Probe* user = live->GetComponent<Probe>();
  // Has to come before onFire, whose second call switches Player off; after that there would be no
  // active Shared/Player for _Say to find.
  user->onText.Invoke("hello");
  EXPECT_EQ(first->label, "hello");
  // The calls run in file order, so _Add still finds Player active and SetActive turns it off
  // afterwards.
  user->onFire.Invoke();
  EXPECT_EQ(second->number, 5);
  EXPECT_EQ(first->number, 0);
  EXPECT_FALSE(player->ActiveSelf());

  // Found again each time: the first active match (the old player is now inactive) is reached,
  // and a missing component is named.
  SceneObject* again = Scene::Get().CreateObject("Shared")->AddChild("Player");
  auto* only = again->AddComponent<Probe>();
  // The new Player has one Probe, so the call to index 1 is skipped with a warning. The list
  // carries on after it, and SetActive still switches the object off.
  user->onFire.Invoke();
  EXPECT_TRUE(log.Has("EventList: warning: \"Shared/Player\" has no Probe at index 1 (it has 1) "
                      "for \"_Add\""));
  EXPECT_EQ(only->number, 0);
  EXPECT_FALSE(again->ActiveSelf()) << "the object's own method needs no component";
  // This fixture does not clear the scene, so the objects made here would otherwise stay for the
  // tests that follow.
  Scene::Get().Clear();
}

// Twins has indexes 0 and 1, so 2 is the first that is missing. The message names the line of the
// Set element in the level, not a line of the prefab.
TEST_F(SceneFileGood, OverridingAComponentIndexThePrefabLacksNamesIt) {
  SceneFile::Roots roots;
  std::string error;
  EXPECT_FALSE(SceneFile::Parse(R"(<Object><Use prefab="prefabs/Twins">
      <Set object="." component="Probe:2" field="number" value="7"/></Use></Object>)",
                                "level.xml", roots, error));
  EXPECT_EQ(error, "level.xml:2: \"Twins\" has no Probe at index 2 (it has 2) to override");
}

// An override reads a field again while the prefab's own reading of it is still waiting to be
// resolved: the new value must win, and nothing may be written into the list the override freed.
TEST_F(SceneFileGood, AnOverrideReplacesWhatThePrefabLeftPendingForTheField) {
  // The check gets the Probe on the prefab's root and that root itself, so an expected "B" can be
  // compared with the object of that name inside the same placed copy.
  struct Case {
    const char* field;
    const char* value;
    std::function<std::string(Probe&, SceneObject&)> check;  // "" when right
  } cases[] = {
      {"targets", "B",
       [](Probe& p, SceneObject& root) {
         // The prefab gave two targets, A and B. A size of exactly 1 shows that the override
         // replaced the list and did not add to it.
         return p.targets.size() == 1 && p.targets[0].get() == root.Find("B") ? "" : "not [B]";
       }},
      {"targets", "", [](Probe& p, SceneObject&) { return p.targets.empty() ? "" : "not empty"; }},
      {"other", "", [](Probe& p, SceneObject&) { return p.other ? "still set" : ""; }},
      {"other", "B",
       [](Probe& p, SceneObject& root) { return p.other.get() == root.Find("B") ? "" : "not B"; }},
      {"peer", "", [](Probe& p, SceneObject&) { return p.peer ? "still set" : ""; }},
      {"onFire", "",
       [](Probe& p, SceneObject&) { return p.onFire.bindings.empty() ? "" : "kept"; }},
      {"onText", "",
       [](Probe& p, SceneObject&) { return p.onText.bindings.empty() ? "" : "kept"; }},
  };
  // Each case parses into roots of its own, so an override cannot carry over to the next.
  for (const Case& c : cases) {
    SceneFile::Roots roots;
    std::string error;
    // For the first case the spliced element reads: Set, object ".", component "Probe", field
    // "targets", value "B".
    const std::string xml = std::string(R"(<Object><Use prefab="prefabs/Pending">)") +
                            R"(<Set object="." component="Probe" field=")" + c.field +
                            R"(" value=")" + c.value + R"("/></Use></Object>)";
    ASSERT_TRUE(SceneFile::Parse(xml, "level.xml", roots, error)) << c.field << ": " << error;
    // The Use element gives no name, so the placed root keeps the one from the prefab file.
    SceneObject* placed = roots[0]->Find("Pending");
    EXPECT_EQ(c.check(*placed->GetComponent<Probe>(), *placed), "")
        << c.field << "=\"" << c.value << "\"";
  }
}

TEST_F(SceneFileGood, PrefabErrorsNameTheirOwnFileAndWherePlaced) {
  SceneFile::Roots roots;
  std::string error;
  EXPECT_FALSE(SceneFile::Parse("<Object>\n<Use prefab=\"prefabs/BadInside\"/></Object>",
                                "outer.xml", roots, error));
  // The place of the mistake comes first, inside the prefab, followed in brackets by the place in
  // the outer file that asked for it.
  EXPECT_EQ(error,
            "prefabs/BadInside.xml:3: field \"number\" of Probe: bad number \"q\" (placed at "
            "outer.xml:2)");
  EXPECT_FALSE(SceneFile::Parse("<Object>\n<Use prefab=\"prefabs/Loop\"/></Object>", "outer.xml",
                                roots, error));
  // Only this phrase is compared, so the text around it may change without breaking the test.
  EXPECT_NE(error.find("places itself"), std::string::npos) << error;
}

// The reader, the scene tree and its copies recurse, so nesting is capped: a hostile file tens of
// thousands deep is refused with the line of its first too-deep element instead of overflowing
// the stack, and prefabs placed inside prefabs count towards the cap together.
TEST_F(SceneFileGood, NestingBeyondTheCapIsRefusedWithItsLine) {
  // Every opening tag gets a line of its own and the closing tags share the last one, so the n-th
  // opening tag stands on line n.
  auto nested = [](int depth, const std::string& open, const std::string& close) {
    std::string xml;
    for (int i = 0; i < depth; ++i) xml += open + "\n";
    for (int i = 0; i < depth; ++i) xml += close;
    return xml;
  };
  // Each prefab holds 100 objects and places the next one at its bottom.
  for (int i = 0; i < 3; ++i) {
    std::string xml;
    for (int k = 0; k < 100; ++k) xml += "<Object>";
    if (i < 2) xml += "<Use prefab=\"prefabs/Deep" + std::to_string(i + 1) + "\"/>";
    for (int k = 0; k < 100; ++k) xml += "</Object>";
    std::ofstream(dir / ("prefabs/Deep" + std::to_string(i) + ".xml")) << xml;
  }
  const struct {
    const char* name;
    std::string xml;
    std::string message;
  } cases[] = {
      {"objects", nested(20000, "<Object>", "</Object>"),
       "deep.xml:129: elements nested more than 128 deep"},
      {"inside a field", "<Object><Probe>" + nested(5000, "<onFire>", "</onFire>") +
                             "</Probe></Object>",
       "deep.xml:127: elements nested more than 128 deep"},
      {"prefabs in prefabs", "<Object><Use prefab=\"prefabs/Deep0\"/></Object>",
       "prefabs/Deep1.xml:1: objects nested more than 128 deep, counting the prefabs placed inside "
       "one another (placed at prefabs/Deep0.xml:1)"},
  };
  for (const auto& c : cases) {
    // Counted anew for each case, so entities left by one would not be blamed on the next.
    const uint32_t before = detail::LiveEntityCount();
    SceneFile::Roots roots;
    std::string error;
    EXPECT_FALSE(SceneFile::Parse(c.xml, "deep.xml", roots, error)) << c.name;
    EXPECT_EQ(error, c.message) << c.name;
    EXPECT_EQ(detail::LiveEntityCount(), before) << c.name;
  }
  // At the cap itself a file still loads.
  SceneFile::Roots roots;
  std::string error;
  EXPECT_TRUE(SceneFile::Parse(nested(128, "<Object>", "</Object>"), "deep.xml", roots, error))
      << error;
}

// Two separately parsed files must get the same pointer for the same prefab name, so a change made
// to the template through one reference is seen through all of them.
TEST_F(SceneFileGood, PrefabReferencesShareOneTemplate) {
  SceneFile::Roots a, b;
  std::string error;
  ASSERT_TRUE(SceneFile::Parse(
      R"(<Object><Probe other="prefab:prefabs/Hud" peer="prefab:prefabs/Hud"/></Object>)", "a.xml",
      a, error))
      << error;
  ASSERT_TRUE(SceneFile::Parse(R"(<Object><Probe other="prefab:prefabs/Hud"/></Object>)", "b.xml",
                               b, error))
      << error;
  SceneObject* t = a[0]->GetComponent<Probe>()->other.get();
  ASSERT_NE(t, nullptr);
  EXPECT_FALSE(t->IsLive()) << "a template is detached";
  EXPECT_EQ(b[0]->GetComponent<Probe>()->other.get(), t);
  // A component field given a prefab name takes the matching component of the template, from the
  // same shared tree that the object field points to.
  EXPECT_EQ(a[0]->GetComponent<Probe>()->peer.get(), t->GetComponent<Probe>());
}

TEST(ResourcesNames, CannotReachOutsideTheirFolder) {
  // The names show the rule by example: parts joined by single slashes pass, spaces and square
  // brackets included. A "." or ".." part, a leading, doubled or trailing slash, a backslash or a
  // semicolon is refused.
  struct Case {
    const char* name;
    bool ok;
  } cases[] = {{"Xml/Brimble2", true}, {"[AudioManager]", true}, {"levels/Level 01", true},
               {"../secret", false},   {"Xml/../../x", false},   {"/etc/passwd", false},
               {"Xml//UIXml", false},  {"a\\b", false},          {"", false},
               {"./Xml", false},       {"Xml/", false},          {"a;rm -rf", false}};
  for (const auto& c : cases) EXPECT_EQ(Resources::IsSafeName(c.name), c.ok) << c.name;
  // The loaders answer such names with null instead of an error text, so callers have to test the
  // pointer.
  EXPECT_EQ(Resources::LoadText("../CMakeLists"), nullptr);
  EXPECT_EQ(Resources::LoadPrefab("../scenes/Main"), nullptr);
}

}  // namespace
}  // namespace brimble::test
