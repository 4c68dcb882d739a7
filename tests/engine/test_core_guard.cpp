// Tree changes made from a lifecycle step when no frame is running (loads, resets, fixtures, the
// tour), and from the drawing step: destruction requested from a step waits for the outermost
// call to finish, so nothing is freed under a caller that still holds it, and every destroy step
// runs once. These are the cases that once read freed memory under the sanitizers.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiLayout.h"
#include "tests/engine/core_probe.h"
#include "tests/engine/ui_test_scene.h"

namespace brimble::test {
namespace {

using Steps = std::vector<std::string>;

// A component whose steps run what a test gives it, noting each step in the probes' journal.
class Actor : public Extends<Actor, Component> {
 public:
  static inline std::function<void(Actor&)> onAwake, onDestroy;
  void Awake() override {
    Note("Awake");
    if (onAwake) onAwake(*this);
  }
  void OnDestroy() override {
    Note("OnDestroy");
    if (onDestroy) onDestroy(*this);
  }

 private:
  void Note(const char* step) { Journal().push_back(Object()->Name() + ":" + step); }
};
const TypeRegistration<Actor> reg("TestGuardActor", [](auto&) {});

class Guard : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Get().Reset();
    Journal().clear();
  }
  void TearDown() override {
    Actor::onAwake = nullptr;
    Actor::onDestroy = nullptr;
    Engine::Get().Reset();
    Engine::Get().ClearPlatform();
    Journal().clear();
  }
  static SceneObject* WithActor(const char* name, SceneObject* parent = nullptr) {
    SceneObject* o = Scene::Get().CreateObject(name, parent);
    o->AddComponent<Actor>();
    return o;
  }
};

TEST_F(Guard, AComponentWhoseDestroyStepDestroysItsObjectIsDestroyedOnce) {
  SceneObject* host = WithActor("Host");
  Ref<SceneObject> hostRef = host;
  Actor::onDestroy = [](Actor& self) { Scene::Get().Destroy(self.Object()); };
  Scene::Get().Destroy(host->GetComponent<Actor>());
  EXPECT_FALSE(hostRef) << "the object asked for from the destroy step is gone on return";
  EXPECT_EQ(Journal(), (Steps{"Host:Awake", "Host:OnDestroy"}));
  EXPECT_TRUE(Scene::Get().Roots().empty());
}

TEST_F(Guard, AChildWhoseDestroyStepDestroysItsParentLeavesNothingBehind) {
  SceneObject* parent = WithActor("Parent");
  SceneObject* child = WithActor("Child", parent);
  WithActor("Grandchild", child);
  Actor::onDestroy = [parent = Ref<SceneObject>(parent)](Actor& self) {
    if (self.Object()->Name() == "Child") Scene::Get().Destroy(parent.get());
  };
  Scene::Get().Destroy(child);
  EXPECT_TRUE(Scene::Get().Roots().empty());
  // The child's subtree first, children first; then the parent, whose child is already gone.
  EXPECT_EQ(Journal(), (Steps{"Parent:Awake", "Child:Awake", "Grandchild:Awake",
                              "Grandchild:OnDestroy", "Child:OnDestroy", "Parent:OnDestroy"}));
}

TEST_F(Guard, ClearingTheSceneWhileADestroyStepDestroysAnotherTopLevelObject) {
  for (const char* name : {"A", "B", "C", "D"}) WithActor(name);
  // Each one destroys the top-level object after it, and the first one also the last.
  Actor::onDestroy = [](Actor& self) {
    const auto& roots = Scene::Get().Roots();
    for (size_t i = 0; i + 1 < roots.size(); ++i)
      if (roots[i].get() == self.Object()) Scene::Get().Destroy(roots[i + 1].get());
    if (self.Object()->Name() == "A") Scene::Get().Destroy(roots.back().get());
  };
  Engine::Get().Reset();
  EXPECT_TRUE(Scene::Get().Roots().empty());
  for (const char* name : {"A", "B", "C", "D"})
    EXPECT_EQ(CountOf(std::string(name) + ":OnDestroy"), 1) << name;
}

struct CreationCase {
  const char* name;
  std::function<SceneObject*()> create;  // makes an object whose Actor destroys it in Awake
};

class GuardCreation : public Guard, public ::testing::WithParamInterface<CreationCase> {};

TEST_P(GuardCreation, ACopyThatDestroysItselfInItsCreationStepComesBackAsNull) {
  Actor::onAwake = [](Actor& self) {
    if (self.Object()->Name() == "Doomed") Scene::Get().Destroy(self.Object());
  };
  SceneObject* made = GetParam().create();
  EXPECT_EQ(made, nullptr);
  if (made) {
    EXPECT_EQ(made->Name(), "Doomed");  // read through what came back
  }
  EXPECT_EQ(CountOf("Doomed:OnDestroy"), 1);
  for (const auto& r : Scene::Get().Roots()) EXPECT_NE(r->Name(), "Doomed");
}

std::unique_ptr<SceneObject> DoomedTree() {
  auto t = std::make_unique<SceneObject>("Doomed");
  t->AddComponent<Actor>();
  return t;
}

INSTANTIATE_TEST_SUITE_P(
    Creation, GuardCreation,
    ::testing::Values(
        CreationCase{"Instantiate",
                     [] {
                       const auto original = DoomedTree();  // a template: no steps
                       return Scene::Get().Instantiate(*original);
                     }},
        CreationCase{"Adopt", [] { return Scene::Get().Adopt(DoomedTree()); }},
        CreationCase{"AdoptChild",
                     [] { return Scene::Get().CreateObject("Home")->AdoptChild(DoomedTree()); }}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(Guard, AnAddedComponentThatDestroysItselfInItsCreationStepComesBackAsNull) {
  Actor::onAwake = [](Actor& self) { Scene::Get().Destroy(&self); };
  SceneObject* host = Scene::Get().CreateObject("Host");
  EXPECT_EQ(host->AddComponent<Actor>(), nullptr);
  EXPECT_TRUE(host->Components().empty());
}

TEST_F(Guard, DestructionRequestedWhileDrawingWaitsForTheFrameToEnd) {
  LoadUi(UiSceneXml(R"(<Object name="Picture" rect="size=100,100"><Image/></Object>)"));
  Ref<SceneObject> picture = Obj("[UI]/Picture");
  bool drawn = false, aliveWhileDrawing = false;
  FramePlatform platform;
  platform.draw = [&] {
    Scene::Get().Destroy(picture.get());
    aliveWhileDrawing = static_cast<bool>(picture);
    // The list collected for this step still holds the picture: reading it must stay safe.
    for (const UiDrawItem& item : FrameUi())
      if (item.graphic->Object()->Name() == "Picture") drawn = true;
  };
  Engine::Get().SetPlatform(std::move(platform));
  Step();
  EXPECT_TRUE(drawn);
  EXPECT_TRUE(aliveWhileDrawing);
  EXPECT_FALSE(picture) << "carried out once the frame is over";
}

}  // namespace
}  // namespace brimble::test
