// Movers and physics support in small levels: the patrol's legs and mirroring, the land strip's
// segments and speed cap, flat UI pictures with 3D bodies, steady pushes, and the pooled burst.
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/components/movers/AddForceUpdate.h"
#include "game/components/movers/AddForceUpdate2D.h"
#include "game/components/movers/MoveAB.h"
#include "game/components/movers/MoveLandBehaviour.h"
#include "game/components/movers/PhysicObjectBase.h"
#include "game/framework/DestroyEffect.h"
#include "game/framework/GoManager.h"
#include "game/framework/ObjectPoolController.h"
#include "tests/game/toolkit_fixture.h"

namespace brimble::testing {
namespace {

class Movers : public ToolkitWorld {
 protected:
  // Frames of `dt` (exact in binary, so legs end on a frame) for `seconds`.
  static void Frames(float seconds, float dt = 0.125f) {
    for (float t = 0; t < seconds - 1e-4f; t += dt) Frame(dt);
  }
};

constexpr const char* kMarkers = R"(
  <Object name="A" rect="pos=-300,0 size=10,10"/>
  <Object name="B" rect="pos=300,0 size=10,10"/>)";

// The patrol with and without mirroring, from a picture twice as wide as drawn: positions at the
// middle and the end of each leg, and the horizontal scale set to exactly -1 or 1, never negated.
TEST_F(Movers, PatrolLegsAndMirroring) {
  struct Case {
    bool changeDir;
    float scaleOut, scaleBack, scaleAgain;  // horizontal scale during each leg
  };
  for (const Case& c : {Case{true, 2, -1, 1}, Case{false, 2, 2, 1}}) {
    SCOPED_TRACE(c.changeDir);
    LoadLevel(std::string(kMarkers) +
              R"(<Object name="Bee" rect="pos=0,500 size=100,100" scale="2,1,1">
      <MoveAB flagA="../A" flagB="../B" isStartMove="true" isChangeDir=")" +
              (c.changeDir ? "true" : "false") + R"("/></Object>)");
    auto* rect = Get<UiRect>("Level/Bee");
    SceneObject* bee = rect->Object();
    Frame(0.125f);  // first frame: jumps to A and starts the leg
    EXPECT_TRUE(Near(rect->AnchoredPosition(), {-300, 0}));
    Frames(1.5f);
    EXPECT_TRUE(Near(rect->AnchoredPosition(), {0, 0}, 1.f)) << "linear: halfway at 1.5 s";
    EXPECT_EQ(bee->LocalScale().x, c.scaleOut);
    Frames(3.f);
    EXPECT_TRUE(Near(rect->AnchoredPosition(), {0, 0}, 1.f)) << "halfway back";
    EXPECT_EQ(bee->LocalScale().x, c.scaleBack);
    Frames(3.f);
    EXPECT_TRUE(Near(rect->AnchoredPosition(), {0, 0}, 1.f)) << "out again";
    EXPECT_EQ(bee->LocalScale().x, c.scaleAgain);
    EXPECT_EQ(bee->LocalScale().y, 1.f);
  }
}

// Each leg reads its marker when it starts: A moved during the first leg is where the way back
// ends. Without a marker the call does nothing.
TEST_F(Movers, PatrolReadsMarkersPerLegAndNeedsBoth) {
  LoadLevel(std::string(kMarkers) + R"(
    <Object name="Bee" rect="pos=0,500 size=100,100"><MoveAB flagA="../A" flagB="../B" moveDur="1"/></Object>
    <Object name="Lost" rect="pos=0,700 size=100,100"><MoveAB flagA="../A"/></Object>)");
  Get<MoveAB>("Level/Lost")->_MoveAB();
  Get<MoveAB>("Level/Bee")->_MoveAB();
  Frames(0.5f);
  Get<UiRect>("Level/A")->SetAnchoredPosition({-100, 200});
  Frames(1.f);  // B reached at 1 s; halfway back to where A is now
  EXPECT_TRUE(Near(Get<UiRect>("Level/Bee")->AnchoredPosition(), {100, 100}, 1.f));
  EXPECT_TRUE(Near(Get<UiRect>("Level/Lost")->AnchoredPosition(), {0, 700}));
}

// The strip travelling left gains a segment each time its local x passes another -350 UI units,
// each 748 right of the one before; a reset keeps what was made.
TEST_F(Movers, LandStripAddsSegmentsAtEachStep) {
  LoadLevel(R"(
    <Object name="Strip" rect="pos=0,0 size=10,10">
      <Rigidbody isKinematic="true"/>
      <MoveLandBehaviour segmentTemplate="../Tpl" lastBehaviour="Seg0"/>
      <Object name="Seg0" rect="pos=100,0 size=700,100"/>
    </Object>
    <Object name="Tpl" active="false" rect="size=700,100"/>)");
  auto* strip = Get<UiRect>("Level/Strip");
  auto* land = Get<MoveLandBehaviour>("Level/Strip");
  struct Step {
    float x;       // the strip's anchored x, UI units
    int segments;  // children after the frame
  };
  for (const Step& s : {Step{-349, 1}, Step{-351, 2}, Step{-600, 2}, Step{-701, 3}, Step{-1000, 3},
                        Step{-1051, 4}}) {
    SCOPED_TRACE(s.x);
    strip->SetAnchoredPosition({s.x, 0});
    Frame(0.02f);
    EXPECT_EQ(static_cast<int>(strip->Object()->ChildCount()), s.segments);
  }
  SceneObject* o = strip->Object();
  for (size_t i = 1; i < o->ChildCount(); ++i) {
    const float gap = (o->Child(i)->LocalPosition().x - o->Child(i - 1)->LocalPosition().x) * 100;
    EXPECT_NEAR(gap, 748.f, 0.01f);
  }
  EXPECT_EQ(land->lastBehaviour.get(), o->Child(3));
  EXPECT_EQ(land->moveIndex, 4);
  land->_ResetLand();
  Frame(0.02f);
  EXPECT_TRUE(Near(strip->AnchoredPosition(), {0, 0}));
  strip->SetAnchoredPosition({-1051, 0});
  Frame(0.02f);
  EXPECT_EQ(o->ChildCount(), 4u) << "no segment is added again";
}

// The signed cap: moving left with maxSpeed -5, a body at -6 is set back to -5 (its y kept); one
// at -4 is left alone; with moveDir.x 0 there is no cap.
TEST_F(Movers, LandStripCapsTheXSpeed) {
  struct Case {
    float dirX, vx, expected;
  };
  for (const Case& c : {Case{-1, -6, -5}, Case{-1, -4, -4}, Case{0, -6, -6}}) {
    SCOPED_TRACE(c.vx);
    LoadLevel(R"(<Object name="Strip" rect="pos=0,0 size=10,10">
      <Rigidbody useGravity="false"/><MoveLandBehaviour maxSpeed="-5"/></Object>)");
    auto* land = Get<MoveLandBehaviour>("Level/Strip");
    land->moveDir = {c.dirX, 0, 0};
    land->rigi->SetVelocity({c.vx, 2, 0});
    land->_Move();
    EXPECT_NEAR(land->rigi->Velocity().x, c.expected, 1e-5f);
    EXPECT_NEAR(land->rigi->Velocity().y, 2.f, 1e-5f);
  }
}

// A UI picture with a 3D body is kept flat after every frame: x and y turns dropped, z kept, back
// at depth 0, and its box sized to the picture, 10 deep.
TEST_F(Movers, PhysicPictureStaysFlatAndSized) {
  LoadLevel(R"(<Object name="Card" rect="pos=0,0 size=240,160" rot="20,30,45">
      <Rigidbody useGravity="false" angularVelocity="2,3,1"/><BoxCollider/><PhysicObjectBase/>
    </Object>)");
  SceneObject* card = Get<UiRect>("Level/Card")->Object();
  card->SetLocalPosition({card->LocalPosition().x, card->LocalPosition().y, 0.7f});
  for (int i = 0; i < 10; ++i) {
    Frame(0.02f);
    EXPECT_EQ(card->LocalEuler().x, 0.f);
    EXPECT_EQ(card->LocalEuler().y, 0.f);
    EXPECT_EQ(card->LocalPosition().z, 0.f);
  }
  EXPECT_NE(card->LocalEuler().z, 45.f) << "still turns about the axis facing the viewer";
  EXPECT_EQ(card->GetComponent<BoxCollider>()->size, (Vec3{240, 160, 10}));
}

// Steady pushes in both worlds. A push made in one frame's Update acts in the next frame's fixed
// step, so after n frames of one step each, n - 1 pushes of force x frame time have landed.
TEST_F(Movers, SteadyPushEveryFrameOrOnlyWhenCalled) {
  LoadLevel(R"(
    <Object name="Auto3" rect="pos=0,0 size=10,10"><Rigidbody useGravity="false" mass="2"/><SphereCollider radius="5"/><AddForceUpdate dir="1,0,0" force="100"/></Object>
    <Object name="Auto2" rect="pos=0,300 size=10,10"><Rigidbody2D gravityScale="0" mass="2"/><CircleCollider2D radius="5"/><AddForceUpdate2D dir="0,1,7" force="100"/></Object>
    <Object name="Hand3" rect="pos=0,600 size=10,10"><Rigidbody useGravity="false"/><SphereCollider radius="5"/><AddForceUpdate dir="1,0,0" force="100" auto="false"/></Object>
    <Object name="Hand2" rect="pos=0,900 size=10,10"><Rigidbody2D gravityScale="0"/><CircleCollider2D radius="5"/><AddForceUpdate2D dir="1,0,0" force="100" auto="false"/></Object>)");
  const int n = 11;
  for (int i = 0; i < n; ++i) Frame(0.02f);
  const float perPush = 100 * 0.02f * 0.02f / 2;  // force x frame time over one step, mass 2
  EXPECT_NEAR(Get<Rigidbody>("Level/Auto3")->Velocity().x, (n - 1) * perPush, 1e-4f);
  EXPECT_NEAR(Get<Rigidbody2D>("Level/Auto2")->Velocity().y, (n - 1) * perPush, 1e-4f);
  EXPECT_EQ(Get<Rigidbody>("Level/Hand3")->Velocity().x, 0.f) << "auto clear: nothing by itself";
  EXPECT_EQ(Get<Rigidbody2D>("Level/Hand2")->Velocity().x, 0.f);
  Get<AddForceUpdate>("Level/Hand3")->_AddForce();
  Get<AddForceUpdate2D>("Level/Hand2")->_AddForce();
  Frame(0.02f);
  EXPECT_NEAR(Get<Rigidbody>("Level/Hand3")->Velocity().x, 2 * perPush, 1e-4f);
  EXPECT_NEAR(Get<Rigidbody2D>("Level/Hand2")->Velocity().x, 2 * perPush, 1e-4f);
  Get<AddForceUpdate>("Level/Auto3")->_ClearVelocity();
  Get<AddForceUpdate2D>("Level/Auto2")->_ClearVelocity();
  EXPECT_EQ(Get<Rigidbody>("Level/Auto3")->Velocity().x, 0.f);
  EXPECT_EQ(Get<Rigidbody2D>("Level/Auto2")->Velocity().y, 0.f);
}

// A push without a body does nothing and says where, once.
TEST_F(Movers, PushWithoutABodyLogsOnce) {
  LoadLevel(
      R"(<Object name="Ghost" rect="pos=0,0 size=10,10"><AddForceUpdate dir="1,0,0" force="5"/></Object>)");
  Frame(0.02f);
  Frame(0.02f);
  int lines = 0;
  for (const auto& l : Log::History())
    if (l.find("Level/Ghost") != std::string::npos && l.find("physics body") != std::string::npos)
      ++lines;
  EXPECT_EQ(lines, 1);
}

// The pooled burst: five pieces fly with gravity at random sizes; the effect stays busy until the
// fifth has shrunk away, about a second after Show, then it is free, its pieces back at their
// places, at scale 0, still and weightless, and the pool hands out the same effect again.
TEST_F(Movers, BurstIsFreeOnlyAfterItsLastPieceFinishes) {
  std::string pieces;
  for (int i = 0; i < 5; ++i)
    pieces += "<Object name=\"P" + std::to_string(i) +
              "\"><Rigidbody/><SphereCollider radius=\"0.1\"/><DestroyBase/></Object>";
  LoadLevel("", R"(<Object name="Pools"><GoManager/>
      <Object name="[Pool]"><ObjectPoolController templateList="Effects/Burst"/>
        <Object name="Effects"><Object name="Burst" active="false"><DestroyEffect/>)" +
                    pieces + "</Object></Object></Object></Object>");
  auto* pool = GoManager::GetController<ObjectPoolController>();
  ASSERT_NE(pool, nullptr);
  auto* burst = pool->GetEffect<DestroyEffect>(0);
  ASSERT_NE(burst, nullptr);
  burst->Show({1, 2, 0});
  ASSERT_EQ(burst->spheres.size(), 5u);
  for (const auto& p : burst->spheres) {
    const Vec3 s = p->Object()->LocalScale();
    EXPECT_GE(s.x, 0.1f);
    EXPECT_LE(s.x, 0.5f);
    EXPECT_EQ(s.x, s.y);
    EXPECT_TRUE(p->rigi->useGravity);
  }
  Frames(0.875f);
  EXPECT_TRUE(burst->active);
  EXPECT_FALSE(burst->IsFree());
  EXPECT_NE(burst->spheres[0]->Object()->LocalPosition(), (Vec3{0, 0, 0})) << "the pieces flew";
  Frames(0.25f);
  EXPECT_EQ(burst->completecount, 5);
  EXPECT_TRUE(burst->IsFree());
  for (const auto& p : burst->spheres) {
    EXPECT_EQ(p->Object()->LocalPosition(), (Vec3{0, 0, 0}));
    EXPECT_EQ(p->Object()->LocalScale(), (Vec3{0, 0, 0}));
    EXPECT_FALSE(p->rigi->useGravity);
  }
  EXPECT_EQ(pool->GetEffect<DestroyEffect>(0), burst);
}

// Launch values stay inside their ranges: integer pushes x -200..199, y -100..249, z -200..199.
TEST_F(Movers, LaunchValuesStayInTheirRanges) {
  Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
  for (int i = 0; i < 4000; ++i) {
    const Vec3 p = DestroyBase::RandomPush();
    EXPECT_EQ(p.x, std::floor(p.x));
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    const float s = DestroyBase::RandomScale();
    EXPECT_GE(s, 0.1f);
    EXPECT_LE(s, 0.5f);
  }
  EXPECT_EQ(lo, (Vec3{-200, -100, -200}));
  EXPECT_EQ(hi, (Vec3{199, 249, 199}));
}

}  // namespace
}  // namespace brimble::testing
