// The effect pools and the mark pool: growth from the template when every object is busy, reuse
// from the front, objects switched on by something else left alone, timed shows that hand the
// object back, and the tick and cross pop-ups with their one-at-a-time rule.
#include "engine/core/Stop.h"
#include "game/framework/ObjectPoolController.h"
#include "game/framework/PoolPanel.h"
#include "tests/game/toolkit_fixture.h"

namespace brimble::testing {
namespace {

// Loads a small scene whose only list, index 0, starts with two inactive objects, S0 and S1. The
// tests ask GetEffect for an object, show it for a set time, step simulated time forward and check
// that it comes back free. The template sits under an inactive parent, apart from the pool, so it
// never counts as one of the pool's objects.
class Pool : public ToolkitWorld {
 protected:
  void SetUp() override {
    ToolkitWorld::SetUp();
    LoadText(R"(<Scene>
  <Object name="Pools">
    <ObjectPoolController templateList="/Templates/Spark"/>
    <Object name="Pool0">
      <Object name="S0" active="false"><PoolObjectBase/></Object>
      <Object name="S1" active="false"><PoolObjectBase/></Object>
    </Object>
  </Object>
  <Object name="Templates" active="false"><Object name="Spark"><PoolObjectBase/></Object></Object>
  <Object name="Elsewhere" pos="3,4,0"/>
</Scene>)");
    pools = Any("Pools")->GetComponent<ObjectPoolController>();
    ASSERT_NE(pools, nullptr);
  }
  // Belongs to the loaded scene; the fixture only borrows it.
  ObjectPoolController* pools = nullptr;
};

TEST_F(Pool, GrowsPastItsBusyObjectsAndReusesTheFirstWhenAllAreFree) {
  ASSERT_EQ(pools->objectList.size(), 1u);
  ASSERT_EQ(pools->objectList[0].size(), 2u);
  PoolObjectBase* a = pools->GetEffect(0);
  EXPECT_EQ(a->Object()->Name(), "S0");
  // Shown before the next request, so that S0 is surely busy and the search has to move on to S1.
  a->Show({1, 0, 0}, 1);
  PoolObjectBase* b = pools->GetEffect(0);
  EXPECT_EQ(b->Object()->Name(), "S1");
  b->Show({2, 0, 0}, 1);

  // S0 and S1 are both showing, so this request has to grow the list from two to three.
  PoolObjectBase* c = pools->GetEffect(0);
  ASSERT_NE(c, nullptr);
  EXPECT_NE(c, a);
  EXPECT_NE(c, b);
  EXPECT_EQ(c->Object()->Parent(), Any("Pools/Pool0")) << "made under the pool's container";
  EXPECT_FALSE(c->Object()->ActiveSelf()) << "handed out inactive";
  EXPECT_EQ(pools->objectList[0].size(), 3u);
  c->Show({3, 0, 0}, 1);
  EXPECT_EQ(c->Object()->WorldPosition(), (Vec3{3, 0, 0}));

  // The shows last 1 second: 0.9 is just short of the end, and the further 0.2 makes 1.1, just
  // past it.
  Seconds(0.9f);
  EXPECT_TRUE(a->active && a->Object()->ActiveSelf()) << "still showing before its time is up";
  Seconds(0.2f);
  for (PoolObjectBase* p : {a, b, c}) EXPECT_TRUE(p->IsFree()) << p->Object()->Name();
  // All three are free now, so getting the first one back shows that the search starts at the
  // front.
  EXPECT_EQ(pools->GetEffect(0), a);
  EXPECT_EQ(pools->objectList[0].size(), 3u) << "pools never shrink";
}

// A request the pool cannot answer is a programmer error: the same checked stop in every build,
// naming the pool and the index, never a null that one build catches and the other walks on with.
TEST_F(Pool, ARequestItCannotAnswerStopsNamingThePoolAndTheIndex) {
  // With one list, only index 0 is valid: -1 lies below it, 1 is the first past the end and 7 is
  // well beyond.
  for (int index : {-1, 1, 7}) {
    SCOPED_TRACE(index);
    try {
      pools->GetEffect(index);
      ADD_FAILURE() << "no stop";
    } catch (const StopError& e) {
      EXPECT_NE(std::string(e.what()).find("Pools effect " + std::to_string(index)),
                std::string::npos)
          << e.what();
    }
  }
}

TEST_F(Pool, AnObjectSwitchedOnBySomethingElseIsNotHandedOut) {
  // Switching the object on directly bypasses Show, so the pool object's own flag stays false. A
  // free check that read only that flag would hand out S0 while it is in use.
  Any("Pools/Pool0/S0")->SetActive(true);
  EXPECT_FALSE(pools->objectList[0][0]->active);
  EXPECT_EQ(pools->GetEffect(0)->Object()->Name(), "S1");
}

TEST_F(Pool, ShowInParnetBorrowsTheObjectAndSendsItHome) {
  struct Case {
    bool isLocalPos;
    Vec3 world;  // where (1, 2, 0) puts it under "Elsewhere" at (3, 4, 0)
  };
  // A local position adds to the parent's: (3 + 1, 4 + 2) = (4, 6). A world position stays (1, 2)
  // whatever the parent.
  for (const Case c : {Case{true, {4, 6, 0}}, Case{false, {1, 2, 0}}}) {
    SCOPED_TRACE(c.isLocalPos ? "local" : "world");
    PoolObjectBase* p = pools->GetEffect(0);
    // A zero scale would leave the object invisible, so the show has to set it back to 1.
    p->Object()->SetLocalScale({0, 0, 0});
    p->ShowInParnet(Any("Elsewhere"), {1, 2, 0}, c.isLocalPos, 0.5f);
    EXPECT_EQ(p->Object()->Parent(), Any("Elsewhere"));
    EXPECT_TRUE(Near(p->Object()->WorldPosition(), c.world));
    EXPECT_EQ(p->Object()->LocalScale(), (Vec3{1, 1, 1}));
    EXPECT_TRUE(p->active);
    // Runs past the 0.5 second show. The object must be home and free again before the next case
    // asks for one.
    Seconds(0.6f);
    EXPECT_EQ(p->Object()->Parent(), Any("Pools/Pool0"));
    EXPECT_TRUE(p->IsFree());
  }
}

//-----------------------------------------------------------------------------
// The mark pool
//-----------------------------------------------------------------------------
class Marks : public ToolkitWorld {
 protected:
  void SetUp() override {
    ToolkitWorld::SetUp();
    LoadLevel("");
    Frames(1);
    panel = UIManager::GetPanel<PoolPanel>();
    ASSERT_NE(panel, nullptr);
  }
  PoolPanel* panel = nullptr;
};

TEST_F(Marks, EachPopsUpOnceThenFadesShrinksAndIsFreeAgain) {
  struct Case {
    const char* path;
    bool tick;
    // The peak scale and the seconds taken to reach it.
    float scaleUp, upSeconds;
    int haptic;
  };
  for (const Case c : {Case{"[UI]/PoolPanel/Tick", true, 2, 1, 4},
                       Case{"[UI]/PoolPanel/Cross", false, 1.5f, 0.5f, 6}}) {
    SCOPED_TRACE(c.path);
    // Without this, the Cross case would still find the Tick's 4 in the history.
    Haptics::ClearHistory();
    SceneObject* mark = Any(c.path);
    auto* image = mark->GetComponent<Image>();
    image->SetAlpha(0.2f);  // left over from an earlier pop
    if (c.tick)
      panel->ShowTrue({120, -300, 0}, true);
    else
      panel->ShowFalse({120, -300, 0}, true);
    // No frame has run since the call, so these checks see the state that the call itself sets.
    EXPECT_TRUE(mark->ActiveSelf());
    EXPECT_TRUE(Near(mark->GetComponent<UiRect>()->AnchoredPosition(), {120, -300}));
    EXPECT_EQ(mark->LocalScale(), (Vec3{0, 0, 0}));
    EXPECT_EQ(image->GetColor(), (Color{1, 1, 1, 1}));
    EXPECT_EQ(Haptics::History(), std::vector<int>{c.haptic}) << "at the start, not the end";

    // One frame as long as the whole rise lands exactly on the peak: 2 after 1 second for the
    // Tick, 1.5 after 0.5 for the Cross.
    Frame(c.upSeconds);
    EXPECT_FLOAT_EQ(mark->LocalScale().x, c.scaleUp);
    EXPECT_FLOAT_EQ(image->GetAlpha(), 1);
    // The exact midway values depend on the easing, so only their bounds are checked.
    Frame(0.25f);  // half way out, default easing
    EXPECT_LT(mark->LocalScale().x, c.scaleUp);
    EXPECT_GT(mark->LocalScale().x, 0);
    EXPECT_LT(image->GetAlpha(), 1);
    EXPECT_TRUE(mark->ActiveSelf());
    Frame(0.25f);
    EXPECT_FLOAT_EQ(image->GetAlpha(), 0);
    EXPECT_FALSE(mark->ActiveSelf()) << "free for the pool again";
  }
}

TEST_F(Marks, ASecondTickWhileTheOnlyOneAnimatesShowsNothing) {
  SceneObject* tick = Any("[UI]/PoolPanel/Tick");
  panel->ShowTrue({0, 0, 0}, true);
  // Halfway through the Tick's 1 second rise, so a restart would visibly change the scale.
  Frame(0.5f);
  const Vec3 scale = tick->LocalScale();
  Haptics::ClearHistory();
  // The position differs from the first call's, so a mark that was moved would be noticed.
  panel->ShowTrue({300, 300, 0}, true);
  EXPECT_TRUE(Near(tick->GetComponent<UiRect>()->AnchoredPosition(), {0, 0}));
  EXPECT_EQ(tick->LocalScale(), scale) << "not restarted";
  EXPECT_TRUE(Haptics::History().empty());
  Frame(1.f);
  Frame(0.5f);
  // The mark has to be inactive here, or the next request would be ignored like the second one.
  ASSERT_FALSE(tick->ActiveSelf());
  panel->ShowTrue({300, 300, 0}, true);
  EXPECT_TRUE(Near(tick->GetComponent<UiRect>()->AnchoredPosition(), {300, 300}));
}

TEST_F(Marks, AWorldPositionPlacesTheMarkThere) {
  // With false as the last argument the position is in world space, so the check reads
  // WorldPosition and not the anchored position used above.
  panel->ShowFalse({1.5f, -2, 0}, false);
  EXPECT_TRUE(Near(Any("[UI]/PoolPanel/Cross")->WorldPosition(), {1.5f, -2, 0}));
}

}  // namespace
}  // namespace brimble::testing
