// The actions that work on bodies and volumes: the trap that switches off what enters it once
// armed (by tag), the jump that needs ground under it, the emitter's limit and launch, and the
// push that stops a body first. Driven by the real physics step.
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/components/actions/Event_DisableOther.h"
#include "game/components/actions/Event_Emitt.h"
#include "game/components/actions/Event_GroundedJump.h"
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

// A trap at the origin and two balls falling through it one after the other; the trap is armed
// between the first ball's pass and the second's.
TEST_F(BodyActions, TheTrapSwitchesOffOnlyWhatEntersAfterArmingAndPassesItsTag) {
  struct Case {
    const char* filter;
    const char* ballTag;
    bool arm;
    bool secondSwitchedOff;
  };
  const Case cases[] = {{"Null", "Untagged", false, false},
                        {"Null", "Untagged", true, true},
                        {"TAG2", "TAG2", true, true},
                        {"TAG2", "TAG1", true, false},
                        {"TAG3", "Untagged", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.filter << " / " << c.ballTag << (c.arm ? " armed" : ""));
    const std::string ball = std::string(R"(tag=")") + c.ballTag +
                             R"("><Rigidbody useGravity="false" velocity="0,-5,0"/>)"
                             R"(<SphereCollider radius="0.2"/></Object>)";
    LoadText(std::string(R"(<Scene>
  <Object name="Trap"><BoxCollider isTrigger="true"/><Event_DisableOther _tag=")") +
             c.filter + R"("/></Object>
  <Object name="First" pos="0,1.5,0" )" +
             ball + R"(
  <Object name="Second" pos="0,5,0" )" +
             ball + R"(
</Scene>)");
    auto* trap = Any("Trap")->GetComponent<Event_DisableOther>();
    Seconds(0.5f);  // the first ball has gone through the trap; the second is still above it
    ASSERT_LT(Any("First")->WorldPosition().y, 0.f);
    ASSERT_GT(Any("Second")->WorldPosition().y, 1.f);
    EXPECT_TRUE(Any("First")->ActiveSelf()) << "an unarmed trap lets everything through";
    if (c.arm) trap->_EnableDisable();
    Seconds(1);
    EXPECT_EQ(trap->canDisable, c.arm);
    EXPECT_TRUE(Any("First")->ActiveSelf()) << "arming reaches back to nothing";
    EXPECT_EQ(!Any("Second")->ActiveSelf(), c.secondSwitchedOff);
    if (!c.secondSwitchedOff) {
      EXPECT_LT(Any("Second")->WorldPosition().y, -1.f) << "it went through and on";
    }
  }
}

// A jumper dropped onto a floor: it may jump only once it has landed on an accepted floor, is
// refused in the air, and may jump again after coming down.
TEST_F(BodyActions, TheJumpNeedsGroundUnderIt) {
  struct Case {
    const char* filter;
    const char* floorTag;
    bool floorCounts;
  };
  const Case cases[] = {{"Null", "Untagged", true},
                        {"TAG1", "TAG1", true},
                        {"TAG1", "TAG2", false},
                        {"TAG1", "Untagged", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.filter << " on " << c.floorTag);
    LoadText(std::string(R"(<Scene>
  <Object name="Floor" pos="0,-0.5,0" tag=")") +
             c.floorTag + R"("><BoxCollider size="10,1,10"/></Object>
  <Object name="Jumper" pos="0,1,0"><Rigidbody constraints="FreezeRotation"/>
    <SphereCollider radius="0.5"/>
    <Event_GroundedJump _tag=")" +
             c.filter + R"(" dir="0,1,0" force="250" isGrounded="false"/></Object>
</Scene>)");
    auto* jump = Any("Jumper")->GetComponent<Event_GroundedJump>();
    auto vy = [&] { return jump->rigi->Velocity().y; };
    // Refused while falling: the scene said it starts in the air.
    Frames(6);
    const float falling = vy();
    jump->_AddForce();
    Frames(3);
    EXPECT_LT(vy(), falling) << "still falling, no push";
    Seconds(1.5f);  // landed and at rest
    ASSERT_NEAR(vy(), 0, 0.05f);
    EXPECT_EQ(jump->isGrounded, c.floorCounts);
    jump->_AddForce();
    Frames(3);
    if (!c.floorCounts) {
      EXPECT_NEAR(vy(), 0, 0.05f) << "a floor of another tag is no ground";
      continue;
    }
    EXPECT_GT(vy(), 4.f) << "250 N for one 0.02 s step on 1 kg, less a little gravity";
    Seconds(0.2f);  // well up: the floor contact has ended
    EXPECT_FALSE(jump->isGrounded);
    const float rising = vy();
    jump->_AddForce();
    Frames(3);
    EXPECT_LT(vy(), rising) << "no second push in the air";
    Seconds(1.5f);  // back down
    EXPECT_TRUE(jump->isGrounded);
    ASSERT_NEAR(vy(), 0, 0.05f);
    jump->_AddForce();
    Frames(3);
    EXPECT_GT(vy(), 4.f) << "jumps again after landing";
  }
}

// A jumper held kinematic until its first jump is let go by it.
TEST_F(BodyActions, TheFirstJumpReleasesAHeldJumper) {
  LoadText(R"(<Scene>
  <Object name="Held" pos="0,3,0"><Rigidbody isKinematic="true"/><SphereCollider radius="0.5"/>
    <Event_GroundedJump dir="0,1,0" force="100"/></Object>
</Scene>)");
  auto* held = Any("Held")->GetComponent<Event_GroundedJump>();
  Seconds(0.5f);
  EXPECT_NEAR(Any("Held")->WorldPosition().y, 3, 1e-4f) << "held in place";
  held->_AddForce();
  EXPECT_FALSE(held->rigi->isKinematic);
  Frames(3);
  EXPECT_GT(held->rigi->Velocity().y, 1.f);
}

}  // namespace
}  // namespace brimble::testing
