// The actions that work on bodies and volumes: the trap that switches off what enters it once
// armed (by tag), the jump that needs ground under it, the emitter's limit and launch, and the
// push that stops a body first. Driven by the real physics step.
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/components/actions/Event_Emitt.h"
#include "game/components/actions/Event_RigibodyForce.h"
#include "tests/game/toolkit_fixture.h"

namespace brimble::testing {
namespace {

using BodyActions = ToolkitWorld;

TEST_F(BodyActions, TheEmitterLaunchesCopiesUpToItsLimit) {
  struct Case {
    const char* body;
  };
  for (
      const Case c :
      {Case{R"(<Rigidbody isKinematic="true" useGravity="false"/><SphereCollider radius="0.2"/>)"},
       Case{
           R"(<Rigidbody2D bodyType="Kinematic" gravityScale="0"/><CircleCollider2D radius="0.2"/>)"}}) {
    SCOPED_TRACE(c.body);
    LoadText(std::string(R"(<Scene>
  <Object name="Tap" pos="1,2,0">
    <Object name="Drop" active="false" pos="0.5,0,0">)") +
             c.body + R"(</Object>
    <Event_Emitt emtObj="Drop" dir="0,-1,0" vel="3" totalEmtCount="3"/>
  </Object>
</Scene>)");
    auto* e = Any("Tap")->GetComponent<Event_Emitt>();
    for (int i = 0; i < 4; ++i) e->_Emt();
    EXPECT_EQ(e->emtCount, 3);
    SceneObject* tap = Any("Tap");
    ASSERT_EQ(tap->ChildCount(), 4u)
        << "the template and three copies, the fourth call did nothing";
    Frames(1);
    for (size_t i = 1; i < tap->ChildCount(); ++i) {
      SceneObject* drop = tap->Child(i);
      EXPECT_TRUE(drop->ActiveSelf());
      if (auto* b = drop->GetComponent<Rigidbody>()) {
        EXPECT_FALSE(b->isKinematic);
        EXPECT_TRUE(Near(b->Velocity(), {0, -3, 0}));
      } else {
        auto* b2 = drop->GetComponent<Rigidbody2D>();
        ASSERT_NE(b2, nullptr);
        EXPECT_EQ(b2->bodyType, RigidbodyType2D::Dynamic);
        EXPECT_TRUE(Near(b2->Velocity(), {0, -3}));
      }
    }
    EXPECT_FALSE(tap->Child(0)->ActiveSelf()) << "the template stays as it was";
  }
}

TEST_F(BodyActions, ThePushStopsTheBodyFirstAndKeepsItsKind) {
  LoadText(R"(<Scene>
  <Object name="Rock"><Rigidbody useGravity="false" velocity="5,0,0"/><SphereCollider radius="0.5"/>
    <Event_RigibodyForce dir="0,1,0" force="100"/></Object>
</Scene>)");
  Frames(1);
  auto* push = Any("Rock")->GetComponent<Event_RigibodyForce>();
  push->_AddForce();
  Frames(1);
  const Vec3 v = push->rigi->Velocity();
  EXPECT_NEAR(v.x, 0, 1e-3f) << "stopped before the push";
  EXPECT_NEAR(v.y, 100 * 0.02f, 1e-2f) << "one step of the force on 1 kg";
  EXPECT_FALSE(push->rigi->isKinematic);
}

}  // namespace
}  // namespace brimble::testing
