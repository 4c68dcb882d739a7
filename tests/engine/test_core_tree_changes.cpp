// Changes to the tree from inside a pass: removing a component at once, releasing a child, and
// destroying a component, all from an Update. The running pass must neither touch freed memory
// nor give the removed component any further step that frame.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/files/SceneFile.h"
#include "tests/engine/core_probe.h"

namespace brimble::test {
namespace {

using Steps = std::vector<std::string>;

// A runs first and acts on B (under P, after A in tree order); C comes after both.
constexpr const char* kScene = R"(<Scene>
  <Object name="A"><Probe/></Object>
  <Object name="P"><Object name="B"><Probe/></Object></Object>
  <Object name="C"><Probe/></Object>
</Scene>)";

class TreeChanges : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Get().Reset();
    SceneFile::Roots roots;
    std::string error;
    ASSERT_TRUE(SceneFile::Parse(kScene, "tree.xml", roots, error)) << error;
    Scene::Get().LoadScene(std::move(roots));
    Frame();
    Journal().clear();
  }
  void TearDown() override { Engine::Get().Reset(); }
  static void Frame() { Scene::Get().Frame(1 / 60.f); }
  static Steps Take() {
    Steps s = Journal();
    Journal().clear();
    return s;
  }
  static Probe* ProbeOn(const char* path) {
    SceneObject* o = Scene::Get().Find(path);
    return o ? o->GetComponent<Probe>() : nullptr;
  }
};

struct ChangeCase {
  const char* name;
  std::function<void()> change;  // run once from A's Update
  Steps frame;                   // the steps of that frame
};

class TreeChangeFromUpdate : public TreeChanges,
                             public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(TreeChangeFromUpdate, LaterComponentsGetNoStepsAndNothingFreedIsRead) {
  const ChangeCase& c = GetParam();
  ProbeOn("A")->onUpdate = [&c](Probe& self) {
    self.onUpdate = nullptr;
    c.change();
  };
  Frame();
  EXPECT_EQ(Take(), c.frame);
  Frame();
  EXPECT_EQ(Take(), (Steps{"A:Update", "C:Update", "A:LateUpdate", "C:LateUpdate"}))
      << "B is gone for good";
}

INSTANTIATE_TEST_SUITE_P(
    Changes, TreeChangeFromUpdate,
    ::testing::Values(
        ChangeCase{
            "RemoveComponentImmediate",
            [] {
              SceneObject* b = Scene::Get().Find("B");
              b->RemoveComponentImmediate(b->GetComponent<Probe>());
            },
            {"A:Update", "B:OnDisable", "B:OnDestroy", "C:Update", "A:LateUpdate", "C:LateUpdate"}},
        // Released and dropped at once: the tree leaves without steps, as the loader's do.
        ChangeCase{"ReleaseChildAndDropIt",
                   [] {
                     SceneObject* p = Scene::Get().Find("P");
                     p->ReleaseChild(p->Find("B")).reset();
                   },
                   {"A:Update", "C:Update", "A:LateUpdate", "C:LateUpdate"}},
        // Requested now, carried out at step 9: no Update or LateUpdate in between.
        ChangeCase{"DestroyComponent",
                   [] { Scene::Get().Destroy(Scene::Get().Find("B")->GetComponent<Probe>()); },
                   {"A:Update", "C:Update", "A:LateUpdate", "C:LateUpdate", "B:OnDisable",
                    "B:OnDestroy"}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(TreeChanges, AComponentRemovingItselfGetsNoLateUpdate) {
  ProbeOn("A")->onUpdate = [](Probe& self) {
    SceneObject* a = self.Object();
    a->RemoveComponentImmediate(&self);  // `self` is freed here: nothing may touch it after
  };
  Frame();
  EXPECT_EQ(Take(), (Steps{"A:Update", "A:OnDisable", "A:OnDestroy", "B:Update", "C:Update",
                           "B:LateUpdate", "C:LateUpdate"}));
}

TEST_F(TreeChanges, AReleasedChildKeptByTheCallerRunsNothingMore) {
  std::unique_ptr<SceneObject> kept;
  ProbeOn("A")->onUpdate = [&kept](Probe& self) {
    self.onUpdate = nullptr;
    SceneObject* p = Scene::Get().Find("P");
    kept = p->ReleaseChild(p->Find("B"));
  };
  Frame();
  ASSERT_NE(kept, nullptr);
  EXPECT_FALSE(kept->IsLive());
  EXPECT_FALSE(kept->GetComponent<Probe>()->IsActiveAndEnabled());
  EXPECT_EQ(Take(), (Steps{"A:Update", "C:Update", "A:LateUpdate", "C:LateUpdate"}));
  Frame();
  EXPECT_EQ(Take(), (Steps{"A:Update", "C:Update", "A:LateUpdate", "C:LateUpdate"}));
}

TEST_F(TreeChanges, ADestroyedComponentReadsAsNotActiveUntilItGoes) {
  Probe* b = ProbeOn("B");
  Ref<Probe> ref = b;
  bool activeAfterRequest = true;
  ProbeOn("A")->onUpdate = [&](Probe& self) {
    self.onUpdate = nullptr;
    Scene::Get().Destroy(b);
    Scene::Get().Destroy(b);  // a second request changes nothing
    activeAfterRequest = b->IsActiveAndEnabled();
  };
  Frame();
  EXPECT_FALSE(activeAfterRequest);
  EXPECT_FALSE(ref);
  EXPECT_EQ(CountOf("B:OnDestroy"), 1);
}

}  // namespace
}  // namespace brimble::test
