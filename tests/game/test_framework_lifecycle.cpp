// The scene entry's passes, the first-load work and the controller registry.
#include <unistd.h>

#include "engine/core/TypeRegistry.h"
#include "game/framework/LBehaviour.h"
#include "tests/game/test_framework_fixture.h"

namespace brimble::testing {
namespace {

// Records the order of the calls it receives.
class SpineProbe : public Extends<SpineProbe, LBehaviour> {
 public:
  // One letter per call, in call order, so a position in the string tells when a step ran and a
  // repeated letter shows a repeated call.
  std::string calls;
  void LAwake() override { calls += "A"; }
  void LStart() override { calls += "S"; }
  void GetCompontents() override { calls += "g"; }
  void Init() override { calls += "i"; }
};
// The scene text below can create the probe only under this registered name; the empty function
// gives it no attributes.
const TypeRegistration<SpineProbe> reg("SpineProbe", [](auto&) {});

constexpr const char* kScene = R"(<Scene><Object name="Main">
  <GameEntry/>
  <Object name="Shown"><SpineProbe/></Object>
  <Object name="Reader"><GameDataReader/></Object>
  <Object name="Hidden" active="false"><SpineProbe/></Object>
  <Object name="GoManager"><GoManager/>
    <Object name="Sleeping" active="false"><GameController/></Object>
  </Object>
</Object></Scene>)";

class Entry : public GameWorld {
 protected:
  void SetUp() override {
    GameWorld::SetUp();
    // Must follow the base SetUp, which points the root at the game's own assets and would undo
    // this; the base TearDown puts that root back.
    Resources::SetRoot(BRIMBLE_FIXTURES_DIR "/spine");
  }
  static SpineProbe* Probe(SceneObject* o) { return o ? o->GetComponent<SpineProbe>() : nullptr; }
};

TEST_F(Entry, AHiddenBehaviourGetsNoEntryPassesButItsOwnStepsOnceShown) {
  LoadText(kScene);
  Frames(2);
  SceneObject* main = Find("Main");
  // Searched from Main, because the fixture's Find sees active objects only and would miss Hidden.
  SpineProbe* shown = Probe(main->Find("Shown"));
  SpineProbe* hidden = Probe(main->Find("Hidden"));
  EXPECT_EQ(shown->calls.find('A'), 0u) << "LAwake comes in the creation phase, first";
  EXPECT_EQ(std::count(shown->calls.begin(), shown->calls.end(), 'S'), 1);
  EXPECT_NE(shown->calls.find("gi"), std::string::npos) << shown->calls;
  EXPECT_EQ(hidden->calls, "");
  main->Find("Hidden")->SetActive(true);
  EXPECT_EQ(hidden->calls, "") << "its own steps wait for its first frame";
  Frames(1);
  // The exact match also proves that the entry's A and S are not made up for later.
  EXPECT_EQ(hidden->calls, "gi");
}

TEST_F(Entry, ASecondLoadRepeatsThePassesButNotTheFirstLoadWork) {
  Log::Capture log;
  LoadText(kScene);
  // Checked before any frame, so the line must come from the load itself.
  EXPECT_EQ(log.Count("data"), 1u) << "the data reader's LAwake";
  Frames(1);
  StringClass::uiDict[7] = "changed";  // a reload of the tables would undo this
  LoadText(kScene);
  Frames(1);
  // Looked up again: the second load built a new probe with an empty record, so these letters are
  // its own.
  SpineProbe* shown = Probe(Find("Main")->Find("Shown"));
  EXPECT_NE(shown->calls.find('A'), std::string::npos);
  EXPECT_NE(shown->calls.find('S'), std::string::npos);
  EXPECT_EQ(StringClass::uiDict[7], "changed");
  EXPECT_EQ(log.Count("data"), 2u);
  int audio = 0;
  for (const auto& r : Scene::Get().Roots()) audio += r->Name() == "[AudioManager]";
  EXPECT_EQ(audio, 1) << "the persistent objects are made once per process";
}

TEST_F(Entry, TheRegistryFindsControllersOnHiddenObjectsAndOnlyByConcreteClass) {
  LoadText(kScene);
  Frames(1);
  EXPECT_NE(GoManager::GetController<GameController>(), nullptr);
  // A base class is not filed: asking for it stops the game naming it, in every build.
  try {
    // Must throw: the next line runs only if the call returns, and records the failure.
    GoManager::GetController<GoController>();
    ADD_FAILURE() << "a lookup by base class went on";
  } catch (const StopError& e) {
    // Compares the characters; EXPECT_EQ would compare two pointers.
    EXPECT_STREQ(e.what(), "GoManager: no controller registered as GoController");
  }
}

}  // namespace
}  // namespace brimble::testing
