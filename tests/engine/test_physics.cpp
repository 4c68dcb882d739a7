// The physics layer through scene files: bodies fall as the fixed step integrates, trigger and
// contact pairs begin and end once, handlers may tear objects down, UI pictures live at
// UI / 100, and a run repeats bit for bit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/files/SceneFile.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsEvents.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/PhysicsWorld3D.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/UiRect.h"
#include "tests/read_all.h"

namespace brimble::test {
namespace {

// Records every physics callback as "Kind:other", and runs `react` on the first one.
class PhysicsProbe : public Extends<PhysicsProbe, Component>,
                     public ITriggerHandler,
                     public ICollisionHandler,
                     public ITrigger2DHandler,
                     public ICollision2DHandler {
 public:
  std::vector<std::string> seen;
  std::function<void(PhysicsProbe&, SceneObject& other)> react;

  void Note(const char* kind, SceneObject& other) {
    seen.push_back(std::string(kind) + ":" + other.Name() + ":" + other.Tag());
    if (react) react(*this, other);
  }
  void OnTriggerEnter(SceneObject& o) override { Note("TriggerEnter", o); }
  void OnTriggerExit(SceneObject& o) override { Note("TriggerExit", o); }
  void OnCollisionEnter(SceneObject& o) override { Note("CollisionEnter", o); }
  void OnCollisionExit(SceneObject& o) override { Note("CollisionExit", o); }
  void OnTriggerEnter2D(SceneObject& o) override { Note("TriggerEnter", o); }
  void OnTriggerExit2D(SceneObject& o) override { Note("TriggerExit", o); }
  void OnCollisionEnter2D(SceneObject& o) override { Note("CollisionEnter", o); }
  void OnCollisionExit2D(SceneObject& o) override { Note("CollisionExit", o); }
};
const TypeRegistration<PhysicsProbe> probeReg("PhysicsProbe", [](auto&) {});

constexpr float kDt = Time::fixedDeltaTime;

class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override { Engine::Get().Reset(); }
  void TearDown() override { Engine::Get().Reset(); }

  void Load(const std::string& fixture) {
    Engine::Get().Reset();
    const std::string xml = ReadAll(std::string(BRIMBLE_FIXTURES_DIR) + "/physics/" + fixture);
    ASSERT_FALSE(xml.empty()) << fixture;
    SceneFile::Roots roots;
    std::string error;
    ASSERT_TRUE(SceneFile::Parse(xml, fixture, roots, error)) << error;
    for (auto& r : roots) Scene::Get().Adopt(std::move(r));
  }
  // Frames of exactly one fixed step each.
  static void Steps(int n) {
    for (int i = 0; i < n; ++i) Scene::Get().Frame(kDt);
  }
  static SceneObject& Obj(const std::string& name) {
    SceneObject* o = Scene::Get().Find(name);
    EXPECT_NE(o, nullptr) << name;
    return *o;
  }
  static std::vector<std::string>& Seen(const std::string& name, int probe = 0) {
    return Obj(name).GetComponents<PhysicsProbe>().at(probe)->seen;
  }
};

// Semi-implicit Euler, the integrator of both libraries: after n steps a body dropped from rest
// has fallen g·dt²·n(n+1)/2, a little more than ½·g·t².
TEST_F(PhysicsTest, BodiesFallAsTheFixedStepIntegrates) {
  Load("Fall.xml");
  const int n = 50;
  Steps(n);
  const float discrete = Physics::kGravity * kDt * kDt * n * (n + 1) / 2.f;
  const float t = n * kDt;
  struct Case {
    const char* name;
    float pull;  // share of gravity
  };
  for (const Case& c :
       {Case{"Ball3D", 1.f}, Case{"Ball2D", 1.f}, Case{"Slow2D", 0.5f}, Case{"Float3D", 0.f}}) {
    SCOPED_TRACE(c.name);
    const float fallen = 5.f - Obj(c.name).WorldPosition().y;
    EXPECT_NEAR(fallen, c.pull * discrete, 1e-3f);
    EXPECT_NEAR(fallen, c.pull * 0.5f * Physics::kGravity * t * t,
                c.pull * Physics::kGravity * kDt * t / 2 + 1e-3f);
  }
  EXPECT_NEAR(Obj("Ball3D").GetComponent<Rigidbody>()->Velocity().y, -Physics::kGravity * t, 1e-3f);
  EXPECT_NEAR(Obj("Ball2D").GetComponent<Rigidbody2D>()->Velocity().y, -Physics::kGravity * t,
              1e-3f);
}

// Volumes on a body's own children ride along with it: they neither hold it up nor report
// touching it, so the cart falls as freely as a lone ball.
TEST_F(PhysicsTest, VolumesOnABodysChildrenAreNotItsObstacles) {
  Load("Cart.xml");
  const int n = 25;
  Steps(n);
  for (const char* name : {"Cart3D", "Cart2D"}) {
    SCOPED_TRACE(name);
    EXPECT_NEAR(2.f - Obj(name).WorldPosition().y,
                Physics::kGravity * kDt * kDt * n * (n + 1) / 2.f, 1e-3f);
    EXPECT_TRUE(Seen(name).empty()) << testing::PrintToString(Seen(name));
  }
}

// A frame shorter than the step runs no physics; the remainder carries into the next frame.
TEST_F(PhysicsTest, PhysicsRunsOnlyOnWholeFixedSteps) {
  Load("Fall.xml");
  Scene::Get().Frame(0.015f);
  EXPECT_EQ(Obj("Ball3D").WorldPosition().y, 5.f);
  Scene::Get().Frame(0.015f);  // 0.03 s: one step
  EXPECT_NEAR(Obj("Ball3D").WorldPosition().y, 5.f - Physics::kGravity * kDt * kDt, 1e-5f);
}

TEST_F(PhysicsTest, ForcesActOverOneStepAndImpulsesAtOnce) {
  struct Case {
    ForceMode mode;
    float expected;  // velocity after one step from rest, mass 2, push 10
  };
  for (const Case& c : {Case{ForceMode::Force, 10.f * kDt / 2.f}, Case{ForceMode::Impulse, 5.f}}) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    Load("Fall.xml");
    auto* rb = Obj("Float3D").GetComponent<Rigidbody>();
    auto* rb2 = Obj("Slow2D").GetComponent<Rigidbody2D>();
    rb->SetMass(2);
    rb2->mass = 2;
    rb2->SetGravityScale(0);
    Steps(1);  // in the world
    rb->AddForce({10, 0, 0}, c.mode);
    rb2->AddForce({10, 0}, c.mode);
    Steps(1);
    EXPECT_NEAR(rb->Velocity().x, c.expected, 1e-4f);
    EXPECT_NEAR(rb2->Velocity().x, c.expected, 1e-4f);
    Steps(1);  // a force does not linger past its step
    EXPECT_NEAR(rb->Velocity().x, c.expected, 1e-4f);
    EXPECT_NEAR(rb2->Velocity().x, c.expected, 1e-4f);
  }
}

// Gravity switched per body; a 2D body keeps its scale while gravity is off.
TEST_F(PhysicsTest, GravitySwitchesPerBody) {
  Load("Fall.xml");
  auto* rb = Obj("Ball3D").GetComponent<Rigidbody>();
  auto* rb2 = Obj("Slow2D").GetComponent<Rigidbody2D>();
  rb->SetUseGravity(false);
  rb2->SetUseGravity(false);
  Steps(10);
  EXPECT_EQ(Obj("Ball3D").WorldPosition().y, 5.f);
  EXPECT_EQ(Obj("Slow2D").WorldPosition().y, 5.f);
  rb->SetUseGravity(true);
  rb2->SetUseGravity(true);
  Steps(1);
  EXPECT_NEAR(rb->Velocity().y, -Physics::kGravity * kDt, 1e-5f);
  EXPECT_NEAR(rb2->Velocity().y, -0.5f * Physics::kGravity * kDt, 1e-5f);
}

// A ball dropped through a trigger: one entry while it is inside, one exit when it leaves, to
// every handler on the trigger's object and to the ball, with the other object and its tag.
TEST_F(PhysicsTest, TriggerEntryAndExitFireOncePerPassage) {
  Load("Gate.xml");
  for (const char* dim : {"3D", "2D"}) {
    SCOPED_TRACE(dim);
    const std::string gate = std::string("Gate") + dim, ball = std::string("Ball") + dim;
    const std::string in = "TriggerEnter:" + ball + ":TAG2";
    // Falls about 2 world units in 0.64 s; the gate is 0.5 high at y 0.
    for (int i = 0; i < 80; ++i) Steps(1);
    EXPECT_LT(Obj(ball).WorldPosition().y, -1.f);
    for (int p = 0; p < 2; ++p) {
      auto& s = Seen(gate, p);
      ASSERT_EQ(s.size(), 2u) << testing::PrintToString(s);
      EXPECT_EQ(s[0], in);
      EXPECT_EQ(s[1], "TriggerExit:" + ball + ":TAG2");
    }
    EXPECT_EQ(Seen(ball), (std::vector<std::string>{"TriggerEnter:" + gate + ":Untagged",
                                                    "TriggerExit:" + gate + ":Untagged"}));
  }
}

// A picture with a kinematic body, moved by its transform as a drag does, into a standing trigger
// and out again: each passage is one entry and one exit, in both worlds.
TEST_F(PhysicsTest, KinematicPictureMovedIntoAStandingTrigger) {
  Load("Gate.xml");
  Obj("Ball3D").GetComponent<Rigidbody>()->SetIsKinematic(true);
  Obj("Ball2D").GetComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
  for (const char* dim : {"3D", "2D"}) {
    SCOPED_TRACE(dim);
    SceneObject& ball = Obj(std::string("Ball") + dim);
    const float x = ball.WorldPosition().x;
    for (int pass = 0; pass < 2; ++pass) {
      ball.SetWorldPosition({x, 0.1f, 0});
      Steps(3);
      ball.SetWorldPosition({x, 2, 0});
      Steps(3);
    }
    EXPECT_EQ(ball.WorldPosition().y, 2.f) << "a kinematic body does not fall";
    const auto& s = Seen(std::string("Gate") + dim);
    const std::string enter = "TriggerEnter:" + ball.Name() + ":TAG2";
    const std::string exit = "TriggerExit:" + ball.Name() + ":TAG2";
    EXPECT_EQ(s, (std::vector<std::string>{enter, exit, enter, exit}));
  }
}

// A ball resting on the ground touches it once; pushed up it leaves (the end is seen); it lands
// again and touches again.
TEST_F(PhysicsTest, ContactBeginsOnceAndItsEndIsSeen) {
  Load("Ground.xml");
  Steps(40);
  for (const char* dim : {"3D", "2D"}) {
    SCOPED_TRACE(dim);
    const std::string ball = std::string("Ball") + dim, ground = std::string("Ground") + dim;
    EXPECT_EQ(Seen(ball), (std::vector<std::string>{"CollisionEnter:" + ground + ":Untagged"}));
    EXPECT_EQ(Seen(ground), (std::vector<std::string>{"CollisionEnter:" + ball + ":Untagged"}));
    EXPECT_NEAR(Obj(ball).WorldPosition().y, -0.25f, 0.03f) << "rests on the top face";
  }
  Obj("Ball3D").GetComponent<Rigidbody>()->AddForce({0, 3, 0}, ForceMode::Impulse);
  Obj("Ball2D").GetComponent<Rigidbody2D>()->AddForce({0, 3}, ForceMode::Impulse);
  Steps(5);
  for (const char* dim : {"3D", "2D"}) {
    SCOPED_TRACE(dim);
    const std::string ball = std::string("Ball") + dim, ground = std::string("Ground") + dim;
    ASSERT_EQ(Seen(ball).size(), 2u);
    EXPECT_EQ(Seen(ball)[1], "CollisionExit:" + ground + ":Untagged");
  }
  Steps(60);
  for (const char* dim : {"3D", "2D"}) {
    SCOPED_TRACE(dim);
    const std::string ball = std::string("Ball") + dim, ground = std::string("Ground") + dim;
    ASSERT_EQ(Seen(ball).size(), 3u);
    EXPECT_EQ(Seen(ball)[2], "CollisionEnter:" + ground + ":Untagged");
  }
}

// Handlers may deactivate or destroy either object during delivery: nothing more reaches an
// object that went away, it leaves the world, the other handlers still get the event, and the one
// left behind sees the pair end while the other object still exists (a destroyed one cannot be
// named, so its pairs end silently).
TEST_F(PhysicsTest, HandlersMayTearDownEitherObject) {
  struct Case {
    const char* name;
    std::function<void(SceneObject& self, SceneObject& other)> act;
    bool gateStays, ballStays;
  };
  const Case cases[] = {
      {"deactivate other", [](SceneObject&, SceneObject& o) { o.SetActive(false); }, true, true},
      {"destroy other", [](SceneObject&, SceneObject& o) { Scene::Get().Destroy(&o); }, true,
       false},
      {"deactivate self", [](SceneObject& s, SceneObject&) { s.SetActive(false); }, true, true},
      {"destroy self", [](SceneObject& s, SceneObject&) { Scene::Get().Destroy(&s); }, false, true},
  };
  for (const Case& c : cases) {
    for (const char* dim : {"3D", "2D"}) {
      SCOPED_TRACE(std::string(c.name) + " " + dim);
      Load("Gate.xml");
      const std::string gate = std::string("Gate") + dim, ball = std::string("Ball") + dim;
      Ref<SceneObject> gateRef = &Obj(gate), ballRef = &Obj(ball);
      auto probes = Obj(gate).GetComponents<PhysicsProbe>();
      Ref<PhysicsProbe> second = probes[1];
      Ref<PhysicsProbe> ballProbe = Obj(ball).GetComponent<PhysicsProbe>();
      probes[0]->react = [&](PhysicsProbe& p, SceneObject& other) {
        if (p.seen.size() == 1) c.act(*p.Object(), other);
      };
      const size_t before =
          Engine::Get().World3D().ObjectCount() + Engine::Get().World2D().ObjectCount();
      Steps(80);
      const size_t after =
          Engine::Get().World3D().ObjectCount() + Engine::Get().World2D().ObjectCount();
      EXPECT_EQ(after, before - 1) << "the object that went away left the world";
      EXPECT_EQ(static_cast<bool>(gateRef), c.gateStays);
      EXPECT_EQ(static_cast<bool>(ballRef), c.ballStays);
      const bool gateActive = gateRef && gateRef->ActiveInTree();
      const bool ballActive = ballRef && ballRef->ActiveInTree();
      if (gateActive) {
        // The first handler acted; the second still got the entry; the end comes while the ball
        // exists.
        std::vector<std::string> expected{"TriggerEnter:" + ball + ":TAG2"};
        if (c.ballStays) expected.push_back("TriggerExit:" + ball + ":TAG2");
        EXPECT_EQ(second->seen, expected);
      } else if (second) {
        EXPECT_EQ(second->seen.size(), 0u) << "nothing reaches the gate once it is inactive";
      }
      if (ballActive) {
        std::vector<std::string> expected{"TriggerEnter:" + gate + ":Untagged"};
        if (c.gateStays) expected.push_back("TriggerExit:" + gate + ":Untagged");
        EXPECT_EQ(ballProbe->seen, expected);
      } else if (ballProbe) {
        for (const auto& line : ballProbe->seen)
          EXPECT_EQ(line.rfind("TriggerExit", 0), std::string::npos)
              << "nothing reaches the ball once it is inactive";
      }
    }
  }
}

// A body on an inactive object is out of the world; it comes back where its object is, at its
// starting velocity.
TEST_F(PhysicsTest, InactiveBodyLeavesAndReturnsWhereItsObjectIs) {
  Load("Fall.xml");
  for (const char* name : {"Ball3D", "Ball2D"}) {
    SCOPED_TRACE(name);
    SceneObject& o = Obj(name);
    Steps(10);
    o.SetActive(false);
    const float y = o.WorldPosition().y;
    Steps(10);
    EXPECT_EQ(o.WorldPosition().y, y) << "does not fall while inactive";
    o.SetWorldPosition({o.WorldPosition().x, 20, 0});
    o.SetActive(true);
    Steps(1);
    EXPECT_NEAR(o.WorldPosition().y, 20.f - Physics::kGravity * kDt * kDt, 1e-4f);
  }
}

// A tree released from the live scene runs nothing: its bodies neither fall nor meet anything
// while the caller holds it, and come back where their objects are once it is adopted again.
// Likewise a body whose object is being destroyed sits out the fixed steps before it goes.
TEST_F(PhysicsTest, ReleasedAndDestroyedTreesAreOutOfBothWorlds) {
  for (const char* name : {"Ball3D", "Ball2D"}) {
    SCOPED_TRACE(name);
    Load("Fall.xml");
    SceneObject* holder = Scene::Get().CreateObject("Holder");
    Obj(name).SetParent(holder);
    Steps(5);
    std::unique_ptr<SceneObject> kept = holder->ReleaseChild(holder->Child(0));
    const Vec3 at = kept->WorldPosition();
    Steps(10);
    EXPECT_EQ(kept->WorldPosition(), at) << "released: not simulated, not written back";
    SceneObject* back = holder->AdoptChild(std::move(kept));
    Steps(1);
    EXPECT_LT(back->WorldPosition().y, at.y) << "adopted again: falls on";
  }
  Load("Fall.xml");
  SceneObject& ball = Obj("Ball2D");
  Ref<SceneObject> ref = &ball;
  std::vector<float> heights;  // after each fixed step of the frame that destroys it
  const auto request = Scene::Get().AddHook(FramePhase::Input, [&] {
    if (SceneObject* o = ref.get()) Scene::Get().Destroy(o);
  });
  const auto look = Scene::Get().AddHook(FramePhase::Physics, [&] {
    if (SceneObject* o = ref.get()) heights.push_back(o->WorldPosition().y);
  });
  Scene::Get().Frame(2 * kDt);  // two fixed steps between the request and step 9
  Scene::Get().RemoveHook(request);
  Scene::Get().RemoveHook(look);
  EXPECT_FALSE(ref);
  EXPECT_EQ(heights, (std::vector<float>{5.f, 5.f}));
}

// A dynamic body whose object is moved by something else follows the object, then falls on.
TEST_F(PhysicsTest, MovingTheObjectTeleportsItsBody) {
  Load("Fall.xml");
  Steps(5);
  for (const char* name : {"Ball3D", "Ball2D"}) {
    SceneObject& o = Obj(name);
    o.SetWorldPosition({o.WorldPosition().x, 30, 0});
  }
  Steps(1);
  for (const char* name : {"Ball3D", "Ball2D"}) {
    SCOPED_TRACE(name);
    EXPECT_LT(Obj(name).WorldPosition().y, 30.f);
    EXPECT_GT(Obj(name).WorldPosition().y, 29.9f);
  }
}

// A kinematic paddle moved by its object, as a drag moves a picture, sweeps into a resting ball:
// the ball is pushed on with the paddle's speed instead of being shoved aside with none, and the
// paddle ends each step exactly where its object is.
TEST_F(PhysicsTest, KinematicBodyMovedByItsObjectPushesWhatItMeets) {
  Load("Sweep.xml");
  Steps(10);
  SceneObject& paddle = Obj("Paddle");
  for (int i = 1; i <= 20; ++i) {  // 0.1 per step: 5 world units a second
    paddle.SetWorldPosition({-2.f + 0.1f * static_cast<float>(i), 0.5f, 0});
    Steps(1);
    ASSERT_EQ(paddle.WorldPosition().x, -2.f + 0.1f * static_cast<float>(i));
  }
  EXPECT_GT(Obj("Ball").GetComponent<Rigidbody2D>()->Velocity().x, 3.f);
  EXPECT_GT(Obj("Ball").WorldPosition().x, 0.3f);
}

// UI pictures: volumes measured in UI units, bodies in world units (UI / 100). A 100-unit crate
// dropped on a shelf whose top is at -450 rests with its centre at -400 UI units.
TEST_F(PhysicsTest, UiPicturesCollideWithTheirDrawnSize) {
  Load("UiPicture.xml");
  Steps(120);
  for (const char* name : {"Crate", "Coin"}) {
    SCOPED_TRACE(name);
    auto* rect = Obj(name).GetComponent<UiRect>();
    EXPECT_NEAR(rect->AnchoredPosition().y, -400.f, 3.f);
    EXPECT_NEAR(Obj(name).WorldPosition().y, -4.f, 0.03f);
  }
  EXPECT_NEAR(Obj("Crate").WorldPosition().z, 0.f, 1e-6f) << "frozen in its plane";
  EXPECT_NEAR(Obj("Crate").LocalEuler().x, 0.f, 1e-4f);
}

// A size changed in code (as a picture's rectangle changes) takes effect at the next step.
TEST_F(PhysicsTest, ResizedVolumeIsRebuilt) {
  Load("UiPicture.xml");
  Steps(120);
  Obj("Crate").GetComponent<BoxCollider>()->SetSize({100, 50, 10});
  Steps(60);
  EXPECT_NEAR(Obj("Crate").GetComponent<UiRect>()->AnchoredPosition().y, -425.f, 3.f);
}

// The same scene run twice gives the same poses bit for bit.
TEST_F(PhysicsTest, SameRunTwiceIsBitForBitTheSame) {
  auto run = [this] {
    Load("Pile.xml");
    Obj("C").GetComponent<Rigidbody>()->AddForce({40, 0, 5}, ForceMode::Force);
    Obj("E").GetComponent<Rigidbody2D>()->AddForce({-1, 0}, ForceMode::Impulse);
    Steps(150);
    std::vector<float> poses;
    for (const char* n : {"A", "B", "C", "D", "E", "F"}) {
      const Vec3 p = Obj(n).WorldPosition(), e = Obj(n).LocalEuler();
      poses.insert(poses.end(), {p.x, p.y, p.z, e.x, e.y, e.z});
    }
    return poses;
  };
  const std::vector<float> first = run();
  const std::vector<float> second = run();
  ASSERT_EQ(first.size(), second.size());
  EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
  EXPECT_NE(first[1], 0.f) << "the pile moved";
}

TEST_F(PhysicsTest, BadFieldValuesNameWhatAndWhere) {
  struct Case {
    const char* xml;
    const char* expected;
  };
  const Case cases[] = {
      {"<Scene>\n<Object name=\"A\"><Rigidbody "
       "constraints=\"FreezePositionZ|FreezeSpin\"/></Object>\n</Scene>",
       "FreezeSpin"},
      {"<Scene>\n<Object name=\"A\"><Rigidbody2D bodyType=\"Bouncy\"/></Object>\n</Scene>",
       "Bouncy"},
  };
  for (const Case& c : cases) {
    SceneFile::Roots roots;
    std::string error;
    EXPECT_FALSE(SceneFile::Parse(c.xml, "bad.xml", roots, error));
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    EXPECT_NE(error.find("bad.xml:2"), std::string::npos) << error;
  }
}

// The outlines the F3 view draws: every volume, where it is, in world units.
TEST_F(PhysicsTest, OutlinesCoverEveryVolume) {
  Load("UiPicture.xml");
  const auto lines = Physics::Outlines();
  ASSERT_EQ(lines.size(), 4u);
  bool shelf = false;
  for (const auto& l : lines)
    if (!l.round && std::fabs(l.half.x - 5.f) < 1e-4f) {
      shelf = true;
      EXPECT_NEAR(l.center.y, -5.f, 1e-4f);
      EXPECT_NEAR(l.half.y, 0.5f, 1e-4f);
    }
  EXPECT_TRUE(shelf);
}

// Sizes and masses the physics libraries cannot take fail the load at their file and line (a
// radius of 1e30 aborted inside Box2D as the level opened), including through a prefab's
// override; so does a load with more bodies than a level keeps, which took gigabytes.
TEST_F(PhysicsTest, SizesAndMassesThePhysicsCannotTakeAreLoadErrors) {
  const auto scene = [](const std::string& inner) {
    return "<Object name=\"Level\">\n  <Object name=\"Body\">\n    " + inner +
           "\n  </Object>\n</Object>\n";
  };
  const struct {
    std::string xml;
    const char* error;  // empty: it loads
  } cases[] = {
      {scene(R"(<CircleCollider2D radius="1e30"/>)"),
       "bad.xml:3: CircleCollider2D: radius 1e+30 is beyond what the physics can take (0 to 1e+05)"},
      {scene(R"(<CircleCollider2D radius="nan"/>)"), "bad.xml:3: field \"radius\""},
      {scene(R"(<CircleCollider2D radius="-1"/>)"), "bad.xml:3: CircleCollider2D: radius -1"},
      {scene(R"(<BoxCollider2D size="1,1e9"/>)"), "bad.xml:3: BoxCollider2D: size 1e+09"},
      {scene(R"(<BoxCollider size="1,1,-2e5"/>)"), "bad.xml:3: BoxCollider: size -2e+05"},
      {scene(R"(<SphereCollider radius="3e38"/>)"), "bad.xml:3: SphereCollider: radius 3e+38"},
      {scene(R"(<Rigidbody2D mass="1e20"/>)"), "bad.xml:3: Rigidbody2D: mass 1e+20"},
      {scene(R"(<Rigidbody mass="-5"/>)"), "bad.xml:3: Rigidbody: mass -5"},
      {scene(R"(<BoxCollider2D offset="1e12,0"/>)"), "bad.xml:3: BoxCollider2D: offset 1e+12"},
      {scene(R"(<CircleCollider2D radius="3000"/><Rigidbody2D mass="0"/>)"), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xml);
    SceneFile::Roots roots;
    std::string error;
    const bool loaded = SceneFile::Parse(c.xml, "bad.xml", roots, error);
    EXPECT_EQ(loaded, std::string(c.error).empty()) << error;
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
  }

  std::string many = "<Object name=\"Level\">\n";
  for (size_t i = 0; i <= SceneFile::kMaxBodies; ++i)
    many += "  <Object name=\"B" + std::to_string(i) + "\"><BoxCollider2D/><Rigidbody2D/></Object>\n";
  many += "</Object>\n";
  SceneFile::Roots roots;
  std::string error;
  EXPECT_FALSE(SceneFile::Parse(many, "many.xml", roots, error));
  EXPECT_EQ(error, "many.xml:" + std::to_string(SceneFile::kMaxBodies + 2) +
                       ": more than 512 physics bodies in one load; a level keeps far fewer");
}

}  // namespace
}  // namespace brimble::test
