// Copies of templates and live trees: editor fields are copied, references and bindings into the
// copied tree follow the copy, those outside keep their target, code listeners stay behind.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/files/SceneFile.h"
#include "tests/engine/core_probe.h"

namespace brimble::test {
namespace {

// Each test starts from a scene freshly parsed from inline XML: a root Outside beside a root Tpl,
// whose Probe and child's Probe refer to each other and to Outside. The tests clone Tpl with
// Instantiate or CloneDetached, or destroy its child, then compare pointers, field values and the
// shared Journal, where probes log their calls in order. Because setup and cloning may also write
// to the Journal, tests clear it just before the step they measure.
class Copy : public ::testing::Test {
 protected:
  void SetUp() override {
    Scene::Get().Clear();
    Time::Reset();
    Journal().clear();
    SceneFile::Roots roots;
    std::string error;
    ASSERT_TRUE(SceneFile::Parse(R"(<Scene>
      <Object name="Outside"><Probe label="out"/></Object>
      <Object name="Tpl">
        <Probe number="7" speed="2.5" flag="true" label="hi" point="1,2" tint="#ff000080"
               other="Child" peer="Child" numbers="1;2;3" targets="Child;/Tpl;../Outside">
          <onFire><Call object="Child" method="Probe._Add" arg="5"/>
                  <Call object="../Outside" method="Probe._Fire"/>
                  <Call object="Child" method="Object.SetActive" arg="false"/></onFire>
          <onText><Call object="." method="Probe._Say"/></onText>
        </Probe>
        <Object name="Child"><Probe other="../../Outside" peer="/Tpl"/></Object>
      </Object></Scene>)",
                                 "copy.xml", roots, error))
        << error;
    // The scene takes over the parsed roots here, so the raw pointers below are read back from it,
    // in file order, and last only until the scene is cleared.
    Scene::Get().LoadScene(std::move(roots));
    outside = Scene::Get().Roots()[0].get();
    original = Scene::Get().Roots()[1].get();
  }
  void TearDown() override { Scene::Get().Clear(); }
  SceneObject* outside = nullptr;
  SceneObject* original = nullptr;
};

TEST_F(Copy, EditorFieldsAreCopiedAndRuntimeStateStartsFresh) {
  auto* src = original->GetComponent<Probe>();
  src->runtimeState = 42;
  src->onFire.AddListener([] { Journal().push_back("listener"); });
  SceneObject* copy = Scene::Get().Instantiate(*original);
  auto* p = copy->GetComponent<Probe>();
  ASSERT_NE(p, src);
  EXPECT_EQ(p->number, 7);
  EXPECT_FLOAT_EQ(p->speed, 2.5f);
  EXPECT_TRUE(p->flag);
  EXPECT_EQ(p->label, "hi");
  EXPECT_EQ(p->point, (Vec2{1, 2}));
  // The last hex pair of #ff000080 is the alpha: 0x80 is 128, so about 0.502.
  EXPECT_NEAR(p->tint.a, 128 / 255.f, 1e-6);
  EXPECT_EQ(p->numbers, (std::vector<int>{1, 2, 3}));
  // The source holds 42 by now, so a 0 here shows that the field was not carried over.
  EXPECT_EQ(p->runtimeState, 0);
  EXPECT_EQ(p->onFire.ListenerCount(), 0u) << "listeners added by code are not copied";
}

TEST_F(Copy, ReferencesIntoTheTreeFollowTheCopyAndOthersKeepTheirTarget) {
  SceneObject* copy = Scene::Get().Instantiate(*original);
  auto* p = copy->GetComponent<Probe>();
  SceneObject* copyChild = copy->Find("Child");
  ASSERT_NE(copyChild, original->Find("Child"));
  EXPECT_EQ(p->other.get(), copyChild);
  EXPECT_EQ(p->peer.get(), copyChild->GetComponent<Probe>());
  ASSERT_EQ(p->targets.size(), 3u);
  EXPECT_EQ(p->targets[0].get(), copyChild);
  // The path /Tpl names the root being copied, so it must lead to the new root although the
  // original still bears that name.
  EXPECT_EQ(p->targets[1].get(), copy);
  EXPECT_EQ(p->targets[2].get(), outside);
  auto* cp = copyChild->GetComponent<Probe>();
  EXPECT_EQ(cp->other.get(), outside);
  EXPECT_EQ(cp->peer.get(), p);
}

TEST_F(Copy, BindingsFollowTheCopy) {
  SceneObject* copy = Scene::Get().Instantiate(*original);
  Journal().clear();
  copy->GetComponent<Probe>()->onFire.Invoke();
  // The three calls run in file order. The copied child starts at 0 and gets 5 added, and
  // switching it off last logs its OnDisable.
  EXPECT_EQ(Journal(),
            (std::vector<std::string>{"Child:_Add5", "Outside:_Fire", "Child:OnDisable"}));
  EXPECT_EQ(copy->Find("Child")->GetComponent<Probe>()->number, 5);
  EXPECT_EQ(original->Find("Child")->GetComponent<Probe>()->number, 0);
  EXPECT_FALSE(copy->Find("Child")->ActiveSelf());
  EXPECT_TRUE(original->Find("Child")->ActiveSelf());
  copy->GetComponent<Probe>()->onText.Invoke("hello");
  EXPECT_EQ(copy->GetComponent<Probe>()->label, "hello");
  EXPECT_EQ(original->GetComponent<Probe>()->label, "hi");
}

TEST_F(Copy, TemplateChangedInMemoryIsCopiedAsChanged) {
  auto tpl = Scene::CloneDetached(*original);
  EXPECT_FALSE(tpl->IsLive());
  tpl->GetComponent<Probe>()->number = 99;
  Journal().clear();
  SceneObject* copy = Scene::Get().Instantiate(*tpl, outside);
  // The file says 7, so 99 can only come from the detached object itself.
  EXPECT_EQ(copy->GetComponent<Probe>()->number, 99);
  EXPECT_EQ(copy->Parent(), outside);
  EXPECT_EQ(Journal().front(), "Tpl:Awake");
}

TEST_F(Copy, BindingToADestroyedTargetIsSilent) {
  auto* p = original->GetComponent<Probe>();
  Scene::Get().Destroy(original->Find("Child"));
  Journal().clear();
  p->onFire.Invoke();
  // Two of the three calls aim at the destroyed child and drop out without stopping the one
  // between them. No frame runs after Destroy, so the references must already read as empty.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"Outside:_Fire"}));
  EXPECT_FALSE(p->other);
}

}  // namespace
}  // namespace brimble::test
