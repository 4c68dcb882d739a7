// Time, routines, named messages and handles: the frame-level services of the core.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/files/Log.h"
#include "engine/files/SceneFile.h"
#include "tests/engine/core_probe.h"

namespace brimble::test {
namespace {

// Drives the frame loop by hand and checks what it offers to game code: scaled time, fixed steps,
// routines, queued messages, handles, lookup by name, transforms and child order. The fixture
// clears the shared scene, clock and journal, then builds one object "A" with a Probe. Tests
// advance it with Run at a constant 1/60 s a frame, so expected times and counts can be worked out
// on paper. Routines write into vectors owned by the test body, which must outlive their last
// resume.
class Frames : public ::testing::Test {
 protected:
  void SetUp() override {
    Scene::Get().Clear();
    Time::Reset();
    Journal().clear();
    obj = Scene::Get().CreateObject("A");
    probe = obj->AddComponent<Probe>();
    // Drops whatever creating "A" and its Probe wrote, so that CountOf sees just the steps a test
    // causes.
    Journal().clear();
  }
  void TearDown() override { Scene::Get().Clear(); }
  static void Run(int frames) {
    for (int i = 0; i < frames; ++i) Scene::Get().Frame(1 / 60.f);
  }
  SceneObject* obj = nullptr;
  Probe* probe = nullptr;
};

// Notes the game time of each resume. A wait ends on a frame boundary, so an entry can come a
// little later than the exact multiple of `every`.
Routine Ticker(std::vector<double>* at, float every, int times) {
  for (int i = 0; i < times; ++i) {
    co_await WaitSeconds{every};
    at->push_back(Time::time);
  }
}

// The first entry is written before any co_await, which shows whether StartRoutine runs the body
// at once or leaves it for the next frame.
Routine FrameCounter(std::vector<long long>* at) {
  at->push_back(Time::frameCount);
  co_await NextFrame{};
  at->push_back(Time::frameCount);
  co_await NextFrame{};
  at->push_back(Time::frameCount);
}

TEST_F(Frames, TimeScalesGameTimeButNotUnscaledTime) {
  Run(60);
  EXPECT_NEAR(Time::time, 1.0, 1e-4);
  Time::timeScale = 0;
  Run(30);
  EXPECT_NEAR(Time::time, 1.0, 1e-4);
  // 60 running and 30 paused frames make 90 / 60 = 1.5 s unscaled, while game time stays at 1.0.
  // The frame count includes the paused frames too.
  EXPECT_NEAR(Time::unscaledTime, 1.5, 1e-4);
  EXPECT_EQ(Time::deltaTime, 0.f);
  EXPECT_EQ(Time::frameCount, 90);
}

TEST_F(Frames, FixedStepsFollowGameTime) {
  int steps = 0;
  Scene::HookId h = Scene::Get().AddHook(FramePhase::Physics, [&] { ++steps; });
  Run(60);  // one second: 50 steps of 0.02 s
  EXPECT_EQ(steps, 50);
  Time::timeScale = 0;
  // At scale 0 no game time builds up, so these ten frames owe no fixed step.
  Run(10);
  EXPECT_EQ(steps, 50);
  // The hook holds a reference to the local `steps`, so it has to go before the test returns.
  Scene::Get().RemoveHook(h);
}

TEST_F(Frames, RoutineWaitsGameSecondsAndFrames) {
  std::vector<double> at;
  probe->StartRoutine(Ticker(&at, 0.5f, 3));
  // 100 frames are about 1.67 s, which leaves room for three waits of 0.5 s even if each ends a
  // frame late.
  Run(100);
  ASSERT_EQ(at.size(), 3u);
  EXPECT_NEAR(at[0], 0.5, 1 / 60.0 + 1e-6);
  // The tolerance is one frame for each of the three waits, because lateness can add up.
  EXPECT_NEAR(at[2], 1.5, 3 / 60.0);
  std::vector<long long> frames;
  // The count stands at 100 here, so the body's first entry is 100 and the two resumes add 101 and
  // 102. The third frame of Run(3) finds the routine finished.
  probe->StartRoutine(FrameCounter(&frames));
  Run(3);
  EXPECT_EQ(frames, (std::vector<long long>{100, 101, 102}))
      << "runs at once, then one step a frame";
  EXPECT_EQ(probe->RoutineCount(), 0u);
}

TEST_F(Frames, RoutinesDieWithDeactivationAndDestruction) {
  std::vector<double> at;
  probe->StartRoutine(Ticker(&at, 0.1f, 100));
  // Ten frames are about 0.17 s, enough for one tick of 0.1 s, so the routine is known to have
  // been running before it is cut off.
  Run(10);
  const size_t before = at.size();
  obj->SetActive(false);
  EXPECT_EQ(probe->RoutineCount(), 0u);
  Run(30);
  obj->SetActive(true);
  Run(30);
  EXPECT_EQ(at.size(), before) << "a deactivated object's routines do not come back";
  obj->SetActive(false);
  probe->StartRoutine(Ticker(&at, 0.1f, 100));
  EXPECT_EQ(probe->RoutineCount(), 0u) << "a routine is never started on an inactive object";
  obj->SetActive(true);
  probe->StartRoutine(Ticker(&at, 0.1f, 100));
  Ref<Probe> ref = probe;
  Scene::Get().Destroy(obj);
  // Destroy called between frames takes effect at once, so the handle is already empty. `obj` and
  // `probe` dangle from here on and must not be used.
  EXPECT_FALSE(ref);
  Run(30);  // under ASan: the coroutine frame went with its component and is never resumed
  EXPECT_EQ(at.size(), before);
}

// Stops the routines of its own component while its body is running. The body still goes on to the
// next co_await, so the coroutine frame has to survive until then, but the second increment must
// not be reached.
Routine StopsItself(Probe* p, int* resumed) {
  co_await NextFrame{};
  ++*resumed;
  p->StopAllRoutines();
  co_await NextFrame{};
  ++*resumed;
}

TEST_F(Frames, RoutineMayStopItsOwnComponentsRoutines) {
  int resumed = 0;
  probe->StartRoutine(StopsItself(probe, &resumed));
  // Two frames would be enough to reach the second increment, so five would show a wrong resume as
  // 2.
  Run(5);
  EXPECT_EQ(resumed, 1);
  EXPECT_EQ(probe->RoutineCount(), 0u);
}

TEST_F(Frames, NamedMessagesArriveBetweenFrames) {
  Log::Capture log;
  Scene::Get().SendMessage("A", "_Say", "hello");
  Scene::Get().SendMessage("A", "_Fire", "ignored");  // a method without argument takes none
  Scene::Get().SendMessage("Nobody", "_Say", "x");
  Scene::Get().SendMessage("A", "_Add", "3");  // int methods are not message targets
  EXPECT_EQ(probe->label, "") << "nothing is delivered before the next frame";
  Run(1);
  EXPECT_EQ(probe->label, "hello");
  // "_Fire" still runs, once, although text was sent with it; the argument is dropped.
  EXPECT_EQ(CountOf("A:_Fire"), 1);
  EXPECT_EQ(probe->number, 0);
  EXPECT_TRUE(log.Has("scene: warning: message \"_Say\" for \"Nobody\": no such active object"));
  EXPECT_TRUE(log.Has("scene: warning: message \"_Add\" for \"A\": no component takes it"));
}

TEST(Handles, ReadAsNoneAfterDestructionAndSlotsAreReusedSafely) {
  Ref<SceneObject> stale;
  {
    // The object is made outside the scene and dies at the closing brace, so the handle is tested
    // against plain destruction.
    auto o = std::make_unique<SceneObject>("tmp");
    stale = o.get();
    EXPECT_EQ(stale.get(), o.get());
  }
  EXPECT_FALSE(stale);
  auto reuse = std::make_unique<SceneObject>("reuse");  // likely takes the freed slot
  EXPECT_FALSE(stale) << "a new object in the same slot is not the old one";
  EXPECT_EQ(Ref<SceneObject>().get(), nullptr);
  Ref<SceneObject> live = reuse.get();
  EXPECT_TRUE(live);
  EXPECT_TRUE(live == Ref<SceneObject>(reuse.get()));
}

TEST_F(Frames, FindMatchesActiveObjectsByNameOrPathTail) {
  SceneObject* ui = Scene::Get().CreateObject("[UI]");
  SceneObject* panel = ui->AddChild("StartPanel");
  SceneObject* btn = panel->AddChild("QStartBtn");
  SceneObject* other = Scene::Get().CreateObject("Other")->AddChild("QStartBtn");
  // Both buttons match the bare name; the one under "[UI]", created first, wins. A path such as
  // "Other/QStartBtn" picks out the second by its parent.
  EXPECT_EQ(Scene::Get().Find("QStartBtn"), btn);
  EXPECT_EQ(Scene::Get().Find("StartPanel/QStartBtn"), btn);
  EXPECT_EQ(Scene::Get().Find("Other/QStartBtn"), other);
  // Turning off the panel hides the button below it as well, so the bare name now falls through to
  // the one under "Other".
  panel->SetActive(false);
  EXPECT_EQ(Scene::Get().Find("QStartBtn"), other) << "inactive objects are not found";
  EXPECT_EQ(Scene::Get().Find("StartPanel/QStartBtn"), nullptr);
  EXPECT_EQ(Scene::Get().Find(""), nullptr);
}

TEST_F(Frames, TransformsComposeAndInvert) {
  SceneObject* parent = Scene::Get().CreateObject("P");
  parent->SetLocalPosition({1, 2, 0});
  parent->SetLocalEuler({0, 0, 90});
  parent->SetLocalScale({2, 2, 1});
  SceneObject* child = parent->AddChild("C");
  child->SetLocalPosition({1, 0, 0});
  const Vec3 w = child->WorldPosition();
  // Scale, then rotate, then move: (1,0) becomes (2,0), turns by 90 degrees to (0,2), and the
  // parent's (1,2) brings it to (1,4).
  EXPECT_NEAR(w.x, 1, 1e-5);
  EXPECT_NEAR(w.y, 4, 1e-5);
  // The same steps backwards: (3,2) less (1,2) is (2,0), turned back it is (0,-2), and halved it
  // is (0,-1).
  child->SetWorldPosition({3, 2, 0});
  EXPECT_NEAR(child->LocalPosition().x, 0, 1e-5);
  EXPECT_NEAR(child->LocalPosition().y, -1, 1e-5);
  EXPECT_NEAR(child->WorldRotationZ(), 90, 1e-5);
  // With true as the second argument the world position is kept, so the local one has to be
  // recomputed.
  child->SetParent(nullptr, true);
  EXPECT_NEAR(child->WorldPosition().x, 3, 1e-5);
  EXPECT_NEAR(child->WorldPosition().y, 2, 1e-5);
  EXPECT_EQ(child->Parent(), nullptr);
}

TEST_F(Frames, SiblingIndexOrdersChildrenAndQueries) {
  SceneObject* p = Scene::Get().CreateObject("P");
  SceneObject* a = p->AddChild("a");
  SceneObject* b = p->AddChild("b");
  a->AddComponent<Probe>();
  b->AddComponent<Probe>();
  b->SetSiblingIndex(0);
  EXPECT_EQ(p->Child(0), b);
  EXPECT_EQ(a->SiblingIndex(), 1);
  auto found = p->GetComponentsInChildren<Probe>();
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0]->Object(), b);
  a->SetActive(false);
  EXPECT_EQ(p->GetComponentsInChildren<Probe>().size(), 1u);
  EXPECT_EQ(p->GetComponentsInChildren<Probe>(true).size(), 2u);
  // The search starts at the object itself: `a` is skipped as inactive and "P" has no Probe.
  // Passing true accepts the Probe on `a`.
  EXPECT_EQ(a->GetComponentInParent<Probe>(), nullptr) << "inactive objects are skipped by default";
  EXPECT_EQ(a->GetComponentInParent<Probe>(true), a->GetComponent<Probe>());
}

}  // namespace
}  // namespace brimble::test
