// Lifecycle and frame order: the steps a probe component receives in each situation the game
// relies on.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/files/SceneFile.h"
#include "tests/engine/core_probe.h"

namespace brimble::test {
namespace {

using Steps = std::vector<std::string>;

// Loads small XML scenes into the running scene and compares the steps their Probe components
// record, as "object:step", with an expected list. A test loads a scene, steps frames or changes
// the tree, and calls Take() after each stage; Take() also empties the journal, so a comparison
// covers just the steps since the previous call. Scene, clock and journal are shared by the whole
// process, which is why the fixture resets them before a test.
class Lifecycle : public ::testing::Test {
 protected:
  void SetUp() override {
    Scene::Get().Clear();
    Time::Reset();
    // Emptied last, so that steps recorded while the old scene is cleared are dropped too.
    Journal().clear();
  }
  void TearDown() override { Scene::Get().Clear(); }

  static SceneFile::Roots Parse(const char* xml) {
    SceneFile::Roots roots;
    std::string error;
    EXPECT_TRUE(SceneFile::Parse(xml, "test.xml", roots, error)) << error;
    return roots;
  }
  static void Load(const char* xml) { Scene::Get().LoadScene(Parse(xml)); }
  static Steps Take() {
    Steps s = Journal();
    Journal().clear();
    return s;
  }
  static void Frame() { Scene::Get().Frame(1 / 60.f); }
};

// Start belongs to the first frame alone; a later frame gives just Update and LateUpdate.
const Steps kFirstFrame = {"A:Start", "A:Update", "A:LateUpdate"};
const Steps kCreated = {"A:Awake", "A:OnEnable"};

TEST_F(Lifecycle, ActiveAtLoadGetsCreationAtLoadAndStartBeforeFirstUpdate) {
  Load(R"(<Scene><Object name="A"><Probe/></Object></Scene>)");
  EXPECT_EQ(Take(), kCreated);
  Frame();
  EXPECT_EQ(Take(), kFirstFrame);
  Frame();
  EXPECT_EQ(Take(), (Steps{"A:Update", "A:LateUpdate"}));
}

// Root is active throughout, so nothing but A's own flag holds its Probe back.
TEST_F(Lifecycle, InactiveAtLoadGetsNothingUntilActivated) {
  Load(
      R"(<Scene><Object name="Root"><Object name="A" active="false"><Probe/></Object></Object></Scene>)");
  Frame();
  EXPECT_EQ(Take(), Steps{});
  SceneObject* a = Scene::Get().Roots()[0]->Find("A");
  a->SetActive(true);
  EXPECT_EQ(Take(), kCreated);  // at once, not at the next frame
  Frame();
  EXPECT_EQ(Take(), kFirstFrame);
  a->SetActive(false);
  EXPECT_EQ(Take(), Steps{"A:OnDisable"});
  a->SetActive(true);
  EXPECT_EQ(Take(), Steps{"A:OnEnable"});  // the creation step runs once only
}

// The walk is depth first, and an object gets both of its steps before the walk moves on: G, below
// C1, comes before C2. Off stays silent because its own flag is still false under an active
// parent.
TEST_F(Lifecycle, ParentActivationReachesChildrenInTreeOrder) {
  Load(R"(<Scene><Object name="P" active="false"><Probe/>
            <Object name="C1"><Probe/><Object name="G"><Probe/></Object></Object>
            <Object name="C2"><Probe/></Object>
            <Object name="Off" active="false"><Probe/></Object></Object></Scene>)");
  Scene::Get().Roots()[0]->SetActive(true);
  EXPECT_EQ(Take(), (Steps{"P:Awake", "P:OnEnable", "C1:Awake", "C1:OnEnable", "G:Awake",
                           "G:OnEnable", "C2:Awake", "C2:OnEnable"}));
}

struct CopyCase {
  const char* name;
  bool templateActive;
  Steps atCopy;
  Steps firstFrame;
};

// Keeps the Lifecycle set-up and adds the parameter, so both cases start from an empty scene and
// journal.
class LifecycleCopy : public Lifecycle, public ::testing::WithParamInterface<CopyCase> {};

TEST_P(LifecycleCopy, CopyOfTemplate) {
  const CopyCase& c = GetParam();
  SceneFile::Roots tpl = Parse(R"(<Object name="A"><Probe number="3"/></Object>)");
  tpl[0]->SetActive(c.templateActive);
  Load(R"(<Scene><Object name="Parent"/></Scene>)");
  Frame();
  // Drops whatever was recorded so far, so the next Take() holds the steps of the copy alone.
  Take();
  SceneObject* copy = Scene::Get().Instantiate(*tpl[0], Scene::Get().Roots()[0].get());
  EXPECT_EQ(Take(), c.atCopy) << "steps before Instantiate returns";
  Frame();
  EXPECT_EQ(Take(), c.firstFrame);
  // The template and its copy share the name "A", so the journal cannot tell them apart: ask
  // the components themselves. Only the copy may have run, and only when it is active.
  const Probe* original = tpl[0]->GetComponent<Probe>();
  const Probe* copied = copy->GetComponent<Probe>();
  ASSERT_NE(original, copied);
  EXPECT_FALSE(original->Awoken()) << "the template itself never runs";
  EXPECT_FALSE(original->Started());
  EXPECT_EQ(copied->Awoken(), c.templateActive);
  EXPECT_EQ(copied->Started(), c.templateActive);
  // Checked for the inactive copy as well: field values come across although its creation step has
  // not run.
  EXPECT_EQ(copied->number, 3);
}

// An inactive template gives an inactive copy, hence two empty lists.
INSTANTIATE_TEST_SUITE_P(Situations, LifecycleCopy,
                         ::testing::Values(CopyCase{"active", true, kCreated, kFirstFrame},
                                           CopyCase{"inactive", false, {}, {}}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(Lifecycle, ComponentAddedAtRunTime) {
  Load(R"(<Scene><Object name="A"/><Object name="B" active="false"/></Scene>)");
  Scene::Get().Roots()[0]->AddComponent<Probe>();
  EXPECT_EQ(Take(), kCreated);
  Scene::Get().Roots()[1]->AddComponent<Probe>();
  EXPECT_EQ(Take(), Steps{});
  Frame();
  EXPECT_EQ(Take(), kFirstFrame);
}

// The new Probe gets Awake and OnEnable inside AddComponent, between A's Update and LateUpdate,
// but takes no other part in that frame. In the next one its Start comes before both Updates.
TEST_F(Lifecycle, ComponentCreatedDuringUpdateStartsNextFrame) {
  Load(R"(<Scene><Object name="A"><Probe/></Object><Object name="B"/></Scene>)");
  Frame();
  Take();
  auto* a = Scene::Get().Roots()[0]->GetComponent<Probe>();
  SceneObject* b = Scene::Get().Roots()[1].get();
  a->onUpdate = [b](Probe& self) {
    b->AddComponent<Probe>();
    // Without this the following frame would add yet another Probe to B.
    self.onUpdate = nullptr;
  };
  Frame();
  EXPECT_EQ(Take(), (Steps{"A:Update", "B:Awake", "B:OnEnable", "A:LateUpdate"}));
  Frame();
  EXPECT_EQ(Take(), (Steps{"B:Start", "A:Update", "B:Update", "A:LateUpdate", "B:LateUpdate"}));
}

// Destroy takes B out of the frame at once, so it gets neither Update nor LateUpdate, while its
// closing steps wait for the end. OnDisable runs parent first, OnDestroy child first.
TEST_F(Lifecycle, DestroyedMidFrameByAnotherComponent) {
  Load(
      R"(<Scene><Object name="A"><Probe/></Object><Object name="B"><Probe/><Object name="Bc"><Probe/></Object></Object></Scene>)");
  Frame();
  Take();
  SceneObject* b = Scene::Get().Roots()[1].get();
  // Taken beforehand, because the raw pointer b must not be followed once the frame has freed the
  // object.
  Ref<SceneObject> bref = b;
  Ref<Probe> child = b->Find("Bc")->GetComponent<Probe>();
  Scene::Get().Roots()[0]->GetComponent<Probe>()->onUpdate = [b](Probe& self) {
    Scene::Get().Destroy(b);
    EXPECT_TRUE(Ref<SceneObject>(b)) << "still readable until the end of the frame";
    self.onUpdate = nullptr;
  };
  Frame();
  EXPECT_EQ(Take(), (Steps{"A:Update", "A:LateUpdate", "B:OnDisable", "Bc:OnDisable",
                           "Bc:OnDestroy", "B:OnDestroy"}));
  EXPECT_FALSE(bref) << "a reference to a destroyed object reads as none";
  EXPECT_FALSE(child);
  EXPECT_EQ(Scene::Get().Roots().size(), 1u);
}

// K had its Start before the second load, so just the new A starts afterwards. K also moves ahead
// of A in the update order, although it was created after the first A.
TEST_F(Lifecycle, SecondLoadKeepsObjectsThatSurviveLoads) {
  const char* xml = R"(<Scene><Object name="A"><Probe/></Object></Scene>)";
  Load(xml);
  SceneObject* keep = Scene::Get().CreateObject("K");
  keep->AddComponent<Probe>();
  Scene::Get().DontDestroyOnLoad(keep);
  Frame();
  Take();
  Ref<SceneObject> keepRef = keep;
  Ref<SceneObject> oldA = Scene::Get().Roots()[0].get();
  Load(xml);
  EXPECT_EQ(Take(), (Steps{"A:OnDisable", "A:OnDestroy", "A:Awake", "A:OnEnable"}));
  EXPECT_TRUE(keepRef);
  EXPECT_FALSE(oldA);
  EXPECT_EQ(Scene::Get().LoadCount(), 2);
  Frame();
  EXPECT_EQ(Take(), (Steps{"A:Start", "K:Update", "A:Update", "K:LateUpdate", "A:LateUpdate"}));
}

TEST_F(Lifecycle, LoadRequestedDuringFrameWaitsForItsEnd) {
  Load(R"(<Scene><Object name="A"><Probe/></Object></Scene>)");
  Frame();
  Take();
  Scene::Get().Roots()[0]->GetComponent<Probe>()->onUpdate = [](Probe&) {
    // The new tree is parsed here, during Update; it is the swap that waits. A therefore still
    // gets LateUpdate, and N is awake before Frame() returns, with its Start left for the next
    // frame.
    Scene::Get().LoadScene(Parse(R"(<Scene><Object name="N"><Probe/></Object></Scene>)"));
  };
  Frame();
  EXPECT_EQ(Take(), (Steps{"A:Update", "A:LateUpdate", "A:OnDisable", "A:OnDestroy", "N:Awake",
                           "N:OnEnable"}));
}

// Awake depends on the object being active, not on the component being enabled. Start does wait
// for enabling, so the first frame after SetEnabled(true) is a full first frame.
TEST_F(Lifecycle, DisabledComponentKeepsStateButGetsNoSteps) {
  Load(R"(<Scene><Object name="A"><Probe enabled="false"/></Object></Scene>)");
  EXPECT_EQ(Take(), Steps{"A:Awake"});
  Frame();
  EXPECT_EQ(Take(), Steps{});
  Scene::Get().Roots()[0]->GetComponent<Probe>()->SetEnabled(true);
  EXPECT_EQ(Take(), Steps{"A:OnEnable"});
  Frame();
  EXPECT_EQ(Take(), kFirstFrame);
}

}  // namespace
}  // namespace brimble::test
