// The Tween service: easing curves, timing, delays, loops, sequences, kills, time scale, target
// destruction, shortest-way rotation, spline paths and callbacks that start or kill tweens.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/FieldTraits.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "tests/engine/tween_reset.h"

namespace brimble {
namespace {

//-----------------------------------------------------------------------------
// Easing
//-----------------------------------------------------------------------------
struct EaseCase {
  Ease ease;
  float t;
  // May lie outside 0..1: InBack at 0.5 is -0.0876975 and OutBack at 0.5 is 1.0876975, since those
  // curves overshoot.
  float expected;
};

// Each row can be redone on paper. OutBounce at 0.2 is on its first arc, 7.5625 * 0.2^2 = 0.3025;
// InOutQuint at 0.75 is 1 - 16 * 0.25^5 = 0.984375. The Default row expects the value OutQuad
// gives at the same point, so changing the default curve means changing that row too.
TEST(TweenEase, CurvesMatchTheirFormulasAtSamplePoints) {
  // Values worked out by hand from each curve's definition.
  const EaseCase cases[] = {
      {Ease::Linear, 0.25f, 0.25f},         {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},         {Ease::OutQuad, 0.25f, 0.4375f},
      {Ease::Default, 0.5f, 0.75f},         {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},     {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},       {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InOutQuart, 0.25f, 0.03125f},  {Ease::OutQuart, 0.5f, 0.9375f},
      {Ease::InOutQuint, 0.75f, 0.984375f}, {Ease::InSine, 0.5f, 0.2928932f},
      {Ease::OutSine, 0.5f, 0.7071068f},    {Ease::InOutSine, 0.25f, 0.1464466f},
      {Ease::InExpo, 0.5f, 0.03125f},       {Ease::OutExpo, 0.5f, 0.96875f},
      {Ease::InCirc, 0.5f, 0.1339746f},     {Ease::OutCirc, 0.5f, 0.8660254f},
      {Ease::InBack, 0.5f, -0.0876975f},    {Ease::OutBack, 0.5f, 1.0876975f},
      {Ease::OutElastic, 0.5f, 1.015625f},  {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::InBounce, 0.5f, 0.234375f},    {Ease::OutBounce, 0.2f, 0.3025f},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f) << EaseName(c.ease) << " at " << c.t;
}

TEST(TweenEase, EveryCurveHitsItsEndsAndInOutFormsAreSymmetric) {
  std::vector<Ease> all;
  // Walks the enum by integer, so this relies on the enumerators being contiguous with Default
  // first and InOutBounce last. A curve added after InOutBounce is not covered until this bound
  // moves; the name test below has the same bound.
  for (int i = static_cast<int>(Ease::Default); i <= static_cast<int>(Ease::InOutBounce); ++i)
    all.push_back(static_cast<Ease>(i));
  for (Ease e : all) {
    // The ends are compared exactly, not within a tolerance, because a finished tween is expected
    // to land on precisely the value asked for.
    EXPECT_EQ(Evaluate(e, 0), 0.f) << EaseName(e);
    EXPECT_EQ(Evaluate(e, 1), 1.f) << EaseName(e);
    EXPECT_EQ(Evaluate(e, -2), 0.f) << EaseName(e);  // outside 0..1 clamps
    EXPECT_EQ(Evaluate(e, 7), 1.f) << EaseName(e);
    // Close to the ends the curve is close to the end value: no jumps.
    EXPECT_NEAR(Evaluate(e, 1e-6f), 0.f, 0.01f) << EaseName(e);
    // The 0.01 margin leaves room for curves that are steep at an end. InCirc is 1 - sqrt(1 -
    // t^2), so a millionth before the end it is still about 0.0014 short of 1.
    EXPECT_NEAR(Evaluate(e, 1 - 1e-6f), 1.f, 0.01f) << EaseName(e);
  }
  // Out is In mirrored; InOut is point-symmetric about (0.5, 0.5).
  const Ease triples[][3] = {
      {Ease::InSine, Ease::OutSine, Ease::InOutSine},
      {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
      {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},
      {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
      {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint},
      {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
      {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc},
      {Ease::InBack, Ease::OutBack, Ease::InOutBack},
      {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic},
      {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce},
  };
  // Index 0 is the In form, 1 the Out form and 2 the InOut form; the two checks below depend on
  // that order.
  for (const auto& tri : triples)
    for (float t : {0.1f, 0.3f, 0.45f, 0.7f}) {
      // With the quad row at t = 0.3: Out gives 1 - 0.7^2 = 0.51, and In at 0.7 gives 0.49, whose
      // mirror is 0.51.
      EXPECT_NEAR(Evaluate(tri[1], t), 1 - Evaluate(tri[0], 1 - t), 1e-4f) << EaseName(tri[1]) << t;
      // With the quad row at t = 0.3: InOut gives 0.18 there and 0.82 at 0.7, which add up to 1.
      EXPECT_NEAR(Evaluate(tri[2], t) + Evaluate(tri[2], 1 - t), 1.f, 1e-4f)
          << EaseName(tri[2]) << t;
    }
}

TEST(TweenEase, NamesRoundTripAndReadAsEditorFields) {
  for (int i = static_cast<int>(Ease::Default); i <= static_cast<int>(Ease::InOutBounce); ++i) {
    const Ease e = static_cast<Ease>(i);
    Ease back = Ease::Linear;
    ASSERT_TRUE(EaseFromName(EaseName(e), back)) << EaseName(e);
    EXPECT_EQ(back, e);
  }
  // A failed lookup must leave the output as it was, so a caller can keep its earlier value when a
  // name is unknown.
  Ease unchanged = Ease::OutBack;
  EXPECT_FALSE(EaseFromName("outback", unchanged));  // names are case-sensitive
  EXPECT_FALSE(EaseFromName("", unchanged));
  EXPECT_EQ(unchanged, Ease::OutBack);

  LoadContext ctx;
  Ease field = Ease::Default;
  // Blanks around the name are accepted when it is read as field text. The field starts as
  // Default, so reading Linear proves it was written.
  EXPECT_TRUE(FieldTraits<Ease>::ParseText(" Linear ", field, ctx));
  EXPECT_EQ(field, Ease::Linear);
  EXPECT_FALSE(FieldTraits<Ease>::ParseText("Wobbly", field, ctx));
  // The error has to quote the rejected text, so that whoever edits the field can find the bad
  // value.
  EXPECT_NE(ctx.error.find("Wobbly"), std::string::npos);
  LoopType loop = LoopType::Restart;
  EXPECT_TRUE(FieldTraits<LoopType>::ParseText("Yoyo", loop, ctx));
  EXPECT_EQ(loop, LoopType::Yoyo);
}

//-----------------------------------------------------------------------------
// Fixture: a clean scene and tween pool; frames of fixed length.
//-----------------------------------------------------------------------------
class TweenTest : public ::testing::Test {
 protected:
  // Resets on both sides of a test because the scene and the tweens are reached through global
  // access and would outlive it. Many callbacks capture test locals by reference; an endless tween
  // left running would call into a stack frame that is gone.
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  static void Reset() { test::ResetTweens(); }
  // Advances the whole scene, so component updates, tweens and destruction run in their frame
  // order. Most tests pass 0.25, which binary floats hold exactly, so the steps add up to 0.5 or
  // 1.0 without drift and a tween ends on the expected frame.
  static void Frames(int n, float dt) {
    for (int i = 0; i < n; ++i) Scene::Get().Frame(dt);
  }
  SceneObject* Make(const char* name = "A") { return Scene::Get().CreateObject(name); }
};

TEST_F(TweenTest, RunsForItsDurationAndCompletesOnceOnTheFinalValue) {
  SceneObject* a = Make();
  int done = 0;
  Vec3 seenAtCompletion;
  // The completion callback reads the position itself, which pins down the order: the final value
  // is written first, then OnComplete runs.
  TweenHandle h = Tween::LocalMove(a, {4, 0, 0}, 1.f).SetEase(Ease::Linear).OnComplete([&] {
    ++done;
    seenAtCompletion = a->LocalPosition();
  });
  EXPECT_TRUE(h.IsActive());
  EXPECT_FLOAT_EQ(h.Duration(), 1.f);
  Frames(2, 0.25f);
  EXPECT_FLOAT_EQ(a->LocalPosition().x, 2.f);
  EXPECT_TRUE(h.IsActive());
  Frames(1, 0.25f);
  EXPECT_EQ(done, 0);
  Frames(1, 0.25f);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(seenAtCompletion, Vec3(4, 0, 0));
  EXPECT_FALSE(h.IsActive());
  // Further frames after the end show that completion is not reported again.
  Frames(3, 0.25f);
  EXPECT_EQ(done, 1);
  // A dead handle ignores everything.
  h.SetEase(Ease::OutBack).SetDelay(1).SetLoops(-1).OnComplete([&] { ++done; }).Kill(true);
  // Kill(true) on a live tween would run its completion. The handle is already dead, so neither
  // the newly given callback nor the old one may raise the count.
  EXPECT_EQ(done, 1);
  // A missing target yields an inactive handle instead of a running tween, so callers can chain
  // settings on it without a check.
  EXPECT_FALSE(Tween::Move(nullptr, {}, 1).IsActive());
}

// A component that starts a tween from its Update, at a known game time.
struct StartsTween : Component {
  // -1 means "not yet"; startedAt also serves as the guard that lets Update start just one tween.
  float startedAt = -1, completedAt = -1;
  void Update() override {
    if (startedAt >= 0) return;
    startedAt = static_cast<float>(Time::time);
    Tween::Scale(Object(), 3.f, 0.5f).OnComplete([this] {
      completedAt = static_cast<float>(Time::time);
    });
  }
};

// Updates run before the tween step of the same frame, so a new tween could lose its first frame.
// It must complete five 0.1 s frames after the one that started it; if the starting frame counted,
// the gap would be 0.4 instead of 0.5.
TEST_F(TweenTest, ATweenStartedDuringAFrameTakesItsFullDurationFromThatFrame) {
  auto* c = Make()->AddComponent<StartsTween>();
  Frames(10, 0.1f);
  ASSERT_GE(c->startedAt, 0.f);
  EXPECT_NEAR(c->completedAt - c->startedAt, 0.5f, 1e-4f);
  EXPECT_EQ(c->Object()->LocalScale(), Vec3(3, 3, 3));
}

TEST_F(TweenTest, DelayWaitsAndTheStartValueIsReadWhenTheTweenStarts) {
  SceneObject* a = Make();
  Tween::LocalMoveX(a, 10.f, 1.f).SetEase(Ease::Linear).SetDelay(0.5f);
  Frames(1, 0.25f);
  EXPECT_EQ(a->LocalPosition().x, 0.f);
  a->SetLocalPosition({2, 7, 0});  // moved by someone else during the delay
  Frames(1, 0.25f);                // delay over: starts from 2
  Frames(2, 0.25f);
  // Halfway from 2 to 10 is 6. Had the start been read when the tween was created, it would be
  // halfway from 0 to 10, which is 5.
  EXPECT_FLOAT_EQ(a->LocalPosition().x, 6.f);
  EXPECT_FLOAT_EQ(a->LocalPosition().y, 7.f);  // a one-axis tween leaves the others alone
  Frames(2, 0.25f);
  EXPECT_FLOAT_EQ(a->LocalPosition().x, 10.f);
}

struct LoopCase {
  const char* name;
  // Total number of plays, not extra repeats; -1 runs without end.
  int loops;
  LoopType type;
  float at;        // seconds
  float expected;  // x, moving 0 -> 1 over 1 s, linear
  bool active;
};

TEST_F(TweenTest, LoopsRestartOrYoyo) {
  const LoopCase cases[] = {
      {"restart mid second cycle", 3, LoopType::Restart, 1.25f, 0.25f, true},
      {"restart ends on the end value", 3, LoopType::Restart, 3.5f, 1.f, false},
      {"yoyo runs back", 2, LoopType::Yoyo, 1.25f, 0.75f, true},
      {"yoyo of two ends at the start", 2, LoopType::Yoyo, 2.5f, 0.f, false},
      {"yoyo of three ends at the end", 3, LoopType::Yoyo, 3.5f, 1.f, false},
      {"endless yoyo forward again", -1, LoopType::Yoyo, 2.25f, 0.25f, true},
      {"endless yoyo far on", -1, LoopType::Yoyo, 101.5f, 0.5f, true},
  };
  for (const auto& c : cases) {
    // Each row needs its own clean scene, or endless tweens from earlier rows would go on running
    // and call back into counters that have left scope.
    Reset();
    SceneObject* a = Make();
    int completions = 0;
    TweenHandle h = Tween::LocalMoveX(a, 1.f, 1.f)
                        .SetEase(Ease::Linear)
                        .SetLoops(c.loops, c.type)
                        .OnComplete([&] { ++completions; });
    // The times in the table are multiples of 0.25, so 1.25 s is exactly 5 frames. Rows such as
    // 3.5 run past the 3 s end on purpose, to show that the final value holds.
    const int frames = static_cast<int>(std::lround(c.at / 0.25f));
    Frames(frames, 0.25f);
    // Yoyo plays odd cycles, counted from 0, backward. At 101.5 s the tween is half way through
    // cycle 101, so x = 1 - 0.5; at 2.25 s it is in cycle 2, forward again, so x = 0.25.
    EXPECT_NEAR(a->LocalPosition().x, c.expected, 1e-4f) << c.name;
    EXPECT_EQ(h.IsActive(), c.active) << c.name;
    // Completion belongs to the whole run: three cycles still give one call, and an endless tween
    // gives none.
    EXPECT_EQ(completions, c.active ? 0 : 1) << c.name;
  }
}

//-----------------------------------------------------------------------------
// Sequences
//-----------------------------------------------------------------------------
TEST_F(TweenTest, SequenceAppendsJoinsWaitsAndCallsBackInTimelineOrder) {
  SceneObject* a = Make("A");
  SceneObject* b = Make("B");
  std::vector<std::string> log;
  auto stamp = [&](const char* what) {
    // Stamps game time in whole hundredths, so that times and their order can be compared as exact
    // strings: 1.5 s becomes "cb@150".
    log.push_back(std::string(what) + "@" + std::to_string(std::lround(Time::time * 100)));
  };
  Sequence s = Tween::NewSequence();
  // Timeline: A moves 0 to 1 s with B joined from 0 to 0.5, the interval fills 1 to 1.5, the
  // callback sits at 1.5 and the last move takes 1.5 to 2. Append goes after the current end, Join
  // beside the step appended last.
  s.Append(Tween::LocalMoveX(a, 1.f, 1.f).SetEase(Ease::Linear).OnComplete([&] { stamp("a"); }))
      .Join(Tween::LocalMoveY(b, 2.f, 0.5f).SetEase(Ease::Linear))
      .AppendInterval(0.5f)
      .AppendCallback([&] { stamp("cb"); })
      // Starts from where the first step left A, read when the sequence reaches it.
      .Append(Tween::LocalMoveX(a, 3.f, 0.5f).SetEase(Ease::Linear))
      .OnComplete([&] { stamp("end"); });
  EXPECT_FLOAT_EQ(s.Duration(), 2.f);
  Frames(2, 0.25f);
  EXPECT_FLOAT_EQ(a->LocalPosition().x, 0.5f);
  EXPECT_FLOAT_EQ(b->LocalPosition().y, 2.f);  // the joined step ran alongside and finished
  Frames(4, 0.25f);                            // t = 1.5: callback, last step begins
  EXPECT_FLOAT_EQ(a->LocalPosition().x, 1.f);
  Frames(1, 0.25f);
  // Halfway through the last step from 1 to 3. A start value read while the sequence was being
  // built would have been 0 and given 1.5.
  EXPECT_FLOAT_EQ(a->LocalPosition().x, 2.f);
  Frames(1, 0.25f);
  EXPECT_FLOAT_EQ(a->LocalPosition().x, 3.f);
  EXPECT_FALSE(s.IsActive());
  EXPECT_EQ(log, (std::vector<std::string>{"a@100", "cb@150", "end@200"}));
  // The sequence and its steps all have to be released at the end, not only the outer handle.
  EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, InsertsDelaysAndNestedSequencesTakeTheirPlaceOnTheTimeline) {
  SceneObject* a = Make("A");
  SceneObject* b = Make("B");
  std::vector<int> at;  // callback times in hundredths
  // Shared by the inner callback, the inserted callback and the outer completion, so one list
  // shows when all three fire.
  auto mark = [&] { at.push_back(static_cast<int>(std::lround(Time::time * 100))); };
  Sequence inner = Tween::NewSequence();
  inner.Append(Tween::LocalMoveY(b, 1.f, 0.5f).SetEase(Ease::Linear)).AppendCallback(mark);
  Sequence outer = Tween::NewSequence();
  outer
      .Append(Tween::LocalMoveX(a, 1.f, 0.5f).SetEase(Ease::Linear).SetDelay(0.25f))  // 0 .. 0.75
      .Append(inner)                                                     // 0.75 .. 1.25
      .Insert(0.25f, Tween::Scale(b, 2.f, 0.25f).SetEase(Ease::Linear))  // 0.25 .. 0.5
      .InsertCallback(0.5f, mark)
      .OnComplete(mark);
  // A step's delay counts toward its length: 0.25 + 0.5 for the first, then 0.5 for the nested
  // sequence. The inserted scale ends at 0.5, inside that span, so it adds nothing.
  EXPECT_FLOAT_EQ(outer.Duration(), 1.25f);
  Frames(1, 0.25f);
  EXPECT_EQ(a->LocalPosition().x, 0.f);  // still in its delay
  EXPECT_EQ(b->LocalScale(), Vec3(1, 1, 1));
  Frames(1, 0.25f);
  // At 0.5 s the move is 0.25 s past its delay, half of its own 0.5 s.
  EXPECT_FLOAT_EQ(a->LocalPosition().x, 0.5f);
  EXPECT_EQ(b->LocalScale(), Vec3(2, 2, 2));
  Frames(2, 0.25f);  // 1.0: the nested sequence is halfway
  EXPECT_FLOAT_EQ(a->LocalPosition().x, 1.f);
  EXPECT_FLOAT_EQ(b->LocalPosition().y, 0.5f);
  Frames(1, 0.25f);
  EXPECT_FLOAT_EQ(b->LocalPosition().y, 1.f);
  // The inserted callback fires at 0.5 s although it was added after later steps. Both 125s fall
  // on the same frame: the nested sequence's closing callback and the outer completion.
  EXPECT_EQ(at, (std::vector<int>{50, 125, 125}));
  EXPECT_FALSE(inner.IsActive());
}

TEST_F(TweenTest, FourJoinedSwapsBringEveryObjectBackAndEndOnTime) {
  // Three objects shuffled by four steps of two joined moves each, as a level's cup shuffle does.
  SceneObject* o[3] = {Make("1"), Make("2"), Make("3")};
  const Vec3 A{-1, 0, 0}, B{0, 0, 0}, C{1, 0, 0};
  o[0]->SetLocalPosition(A);
  o[1]->SetLocalPosition(B);
  o[2]->SetLocalPosition(C);
  const float step = 0.2f;
  // Makes a loose tween for a sequence to take in. Its start is read when its step begins, which
  // matters here because each object moves more than once.
  auto mv = [&](int i, Vec3 to) { return Tween::LocalMove(o[i], to, step).SetEase(Ease::Linear); };
  double endedAt = -1;
  Sequence s = Tween::NewSequence();
  // Positions of objects 0, 1, 2 after each step, from A B C: B A C, then C A B, then A C B, then
  // A B C.
  s.Append(mv(0, B)).Join(mv(1, A));
  s.Append(mv(0, C)).Join(mv(2, B));
  s.Append(mv(1, C)).Join(mv(0, A));
  s.Append(mv(1, B)).Join(mv(2, C));
  s.OnComplete([&] { endedAt = Time::time; });
  Frames(2, 0.1f);
  EXPECT_NEAR(o[0]->LocalPosition().x, B.x, 1e-5f);
  EXPECT_NEAR(o[1]->LocalPosition().x, A.x, 1e-5f);
  Frames(5, 0.1f);
  // After 7 of 8 frames, 0.7 s, the sequence must still be running; endedAt stays at its -1 marker
  // until completion.
  EXPECT_LT(endedAt, 0);
  Frames(1, 0.1f);
  EXPECT_NEAR(endedAt, 4 * step, 1e-4);
  EXPECT_NEAR(o[0]->LocalPosition().x, A.x, 1e-5f);
  EXPECT_NEAR(o[1]->LocalPosition().x, B.x, 1e-5f);
  EXPECT_NEAR(o[2]->LocalPosition().x, C.x, 1e-5f);
}

TEST_F(TweenTest, SequenceLoopsRewindOrPlayBackward) {
  for (LoopType type : {LoopType::Restart, LoopType::Yoyo}) {
    Reset();
    SceneObject* a = Make();
    int calls = 0, done = 0;
    Sequence s = Tween::NewSequence();
    s.Append(Tween::LocalMoveX(a, 1.f, 1.f).SetEase(Ease::Linear))
        .AppendCallback([&] { ++calls; })
        .Append(Tween::LocalMoveY(a, 1.f, 1.f).SetEase(Ease::Linear))
        .SetLoops(2, type)
        .OnComplete([&] { ++done; });
    // One cycle lasts 2 s: x moves in the first second, the callback comes at 1 s, y moves in the
    // next.
    Frames(9, 0.25f);  // 2.25 s: a quarter into the second cycle
    if (type == LoopType::Restart) {
      EXPECT_NEAR(a->LocalPosition().x, 0.25f, 1e-4f);  // rewound to the start, going again
      EXPECT_NEAR(a->LocalPosition().y, 0.f, 1e-4f);
    } else {
      EXPECT_NEAR(a->LocalPosition().x, 1.f, 1e-4f);  // backward: undoing the last step first
      EXPECT_NEAR(a->LocalPosition().y, 0.75f, 1e-4f);
    }
    // 16 frames in total, 4 s, which is exactly two cycles.
    Frames(7, 0.25f);
    EXPECT_EQ(done, 1);
    const Vec3 end = type == LoopType::Restart ? Vec3(1, 1, 0) : Vec3(0, 0, 0);
    EXPECT_NEAR(a->LocalPosition().x, end.x, 1e-4f);
    EXPECT_NEAR(a->LocalPosition().y, end.y, 1e-4f);
    // Callbacks fire going forward only: twice when restarting, once for there-and-back.
    EXPECT_EQ(calls, type == LoopType::Restart ? 2 : 1);
  }
}

TEST_F(TweenTest, SequenceRefusesATweenThatAlreadyRunsOrBelongsElsewhere) {
  SceneObject* a = Make();
  TweenHandle running = Tween::LocalMoveX(a, 5.f, 1.f).SetEase(Ease::Linear);
  // One frame puts this tween under way, which is what makes the sequence refuse it below.
  Frames(1, 0.25f);
  Sequence s = Tween::NewSequence();
  Sequence s2 = Tween::NewSequence();
  TweenHandle t = Tween::LocalMoveY(a, 1.f, 1.f);
  s.Append(running);  // refused: it keeps running on its own
  s2.Append(t);
  s.Append(t);  // refused: already in s2
  s.Append(s);  // refused: itself
  // Refused tweens leave the timeline empty, while s2, which took t first, has its full second.
  EXPECT_FLOAT_EQ(s.Duration(), 0.f);
  EXPECT_FLOAT_EQ(s2.Duration(), 1.f);
  Frames(1, 0.25f);
  // 0.5 s of 0 to 5: the refused append neither paused the running tween nor restarted it.
  EXPECT_FLOAT_EQ(a->LocalPosition().x, 2.5f);
}

//-----------------------------------------------------------------------------
// Kills, time scale, destruction
//-----------------------------------------------------------------------------
TEST_F(TweenTest, KillStopsWhereItIsAndKillCompleteJumpsToTheEnd) {
  SceneObject* a = Make();
  int done = 0;
  TweenHandle h = Tween::LocalMoveX(a, 4.f, 1.f).SetEase(Ease::Linear).OnComplete([&] { ++done; });
  Frames(1, 0.25f);
  h.Kill();
  Frames(4, 0.25f);
  // Plain Kill leaves x where the one 0.25 s frame put it, a quarter of 4, and runs no completion.
  EXPECT_FLOAT_EQ(a->LocalPosition().x, 1.f);
  EXPECT_EQ(done, 0);

  TweenHandle k =
      Tween::LocalMoveX(a, 9.f, 1.f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++done; });
  Frames(1, 0.25f);
  k.Kill(true);  // an endless tween completes on its forward end
  // Yoyo has two ends; completing by hand picks the forward one, 9, not the start value.
  EXPECT_FLOAT_EQ(a->LocalPosition().x, 9.f);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(k.IsActive());

  // A sequence completed by hand runs its remaining callbacks and lands every step.
  int cb = 0;
  Sequence s = Tween::NewSequence();
  s.Append(Tween::LocalMoveY(a, 2.f, 1.f))
      .AppendCallback([&] { ++cb; })
      .Append(Tween::Scale(a, 0.f, 1.f));
  // No frame has run since this sequence was built, so the kill alone must play both steps and the
  // callback through.
  s.Kill(true);
  EXPECT_EQ(cb, 1);
  EXPECT_FLOAT_EQ(a->LocalPosition().y, 2.f);
  EXPECT_EQ(a->LocalScale(), Vec3(0, 0, 0));
}

// A component with no behaviour, used as a tween target or link distinct from its object.
struct Dummy : Component {};

TEST_F(TweenTest, KillByTargetTakesTheTweensOfTheObjectItsComponentsAndItsSequences) {
  SceneObject* a = Make("A");
  SceneObject* b = Make("B");
  auto* comp = a->AddComponent<Dummy>();
  float value = 0;
  Tween::LocalMoveX(a, 1.f, 1.f);
  Tween::Scale(a, 2.f, 1.f);
  Tween::Float(comp, 0, 1, 1.f, [&](float v) { value = v; });
  TweenHandle other = Tween::LocalMoveX(b, 1.f, 1.f);
  Sequence s = Tween::NewSequence(b);
  s.Append(Tween::LocalMoveY(a, 3.f, 1.f));  // a step inside a sequence is found too
  Frames(1, 0.25f);
  const Vec3 pos = a->LocalPosition(), scale = a->LocalScale();
  const float seen = value;
  // Killing by component takes just the value tween aimed at it and leaves the object's own tweens
  // running.
  EXPECT_EQ(Tween::Kill(comp), 1);
  // The component's tween is already gone, so three are counted: the x move, the scale and the y
  // move held inside the sequence.
  EXPECT_EQ(Tween::Kill(a), 3);
  EXPECT_EQ(Tween::Kill(a), 0);
  Frames(2, 0.25f);
  EXPECT_EQ(a->LocalPosition(), pos);
  EXPECT_EQ(a->LocalScale(), scale);
  EXPECT_EQ(value, seen);
  EXPECT_TRUE(other.IsActive());
  EXPECT_TRUE(s.IsActive());     // linked to B: the timeline runs on without the killed step
  EXPECT_EQ(Tween::Kill(b), 2);  // B's own tween and the sequence it owns
  EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, UnscaledTweensRunWhileGameTimeIsStopped) {
  SceneObject* a = Make("A");
  SceneObject* b = Make("B");
  Time::timeScale = 0;
  int unscaledDone = 0;
  Tween::Scale(a, 0.f, 0.3f).SetUnscaled().OnComplete([&] { ++unscaledDone; });
  TweenHandle scaled = Tween::Scale(b, 0.f, 0.3f);
  Sequence s = Tween::NewSequence();
  s.Append(Tween::LocalMoveX(b, 5.f, 0.2f)).SetUnscaled();  // the sequence's clock rules its steps
  // 0.4 s of real time but none of game time, enough to finish the unscaled 0.3 s and 0.2 s
  // tweens.
  Frames(4, 0.1f);
  EXPECT_EQ(unscaledDone, 1);
  EXPECT_EQ(a->LocalScale(), Vec3(0, 0, 0));
  // B has two clocks at work: its scale waits on game time while its position is moved by the
  // unscaled sequence.
  EXPECT_EQ(b->LocalScale(), Vec3(1, 1, 1));
  EXPECT_TRUE(scaled.IsActive());
  EXPECT_FLOAT_EQ(b->LocalPosition().x, 5.f);
  Time::timeScale = 2;
  Frames(2, 0.1f);  // 0.4 s of game time
  EXPECT_FALSE(scaled.IsActive());
}

// Requests its object's destruction from Update, before the frame's tween step.
struct DestroysSelf : Component {
  bool go = false;
  void Update() override {
    if (go) Scene::Get().Destroy(Object());
  }
};
// Reads another object's transform version after the tween step, before destruction runs.
struct WatchesVersion : Component {
  SceneObject* watched = nullptr;
  uint32_t version = 0;
  // Read in LateUpdate because by the next frame the watched object may be gone. The pointer must
  // be set, and must not outlive its object.
  void LateUpdate() override { version = watched->TransformVersion(); }
};

TEST_F(TweenTest, ADestroyedTargetEndsItsTweensWithoutTouchOrCallback) {
  SceneObject* a = Make("A");
  auto* killer = a->AddComponent<DestroysSelf>();
  SceneObject* owner = Make("Owner");
  auto* ownerComp = owner->AddComponent<Dummy>();
  int callbacks = 0;
  Tween::LocalMoveX(a, 10.f, 1.f).OnComplete([&] { ++callbacks; });
  Tween::Scale(a, 5.f, 1.f).SetLoops(-1, LoopType::Yoyo);
  // The setter itself counts, so each step of this tween shows up, not just its completion.
  Tween::Float(ownerComp, 0, 1, 1.f, [&](float) { ++callbacks; });
  SceneObject* c = Make("C");
  Tween::LocalMoveY(c, 1.f, 1.f).SetLink(ownerComp).OnComplete([&] { ++callbacks; });
  // A sequence without a link dies with the targets of its steps, callbacks unfired.
  Sequence s = Tween::NewSequence();
  s.Append(Tween::LocalMoveY(a, 3.f, 0.5f)).AppendCallback([&] { ++callbacks; });
  auto* watch = Make("Watch")->AddComponent<WatchesVersion>();
  watch->watched = a;
  Frames(1, 0.25f);
  const int seen = callbacks;  // the value tween ran once
  const uint32_t version = watch->version;
  killer->go = true;
  Scene::Get().Destroy(owner);
  Frames(1, 0.25f);  // destruction requested before the tween step: nothing touches A
  // An unchanged version proves that no tween wrote to A's transform in the very frame its
  // destruction was requested, which comparing positions could miss.
  EXPECT_EQ(watch->version, version);
  // A is destroyed by now; the watcher has to point at a live object before the next frame reads
  // it.
  watch->watched = c;
  // 2 s more outlasts each finite tween above, so a completion that survived its target would have
  // fired by now.
  Frames(8, 0.25f);
  EXPECT_EQ(callbacks, seen);
  EXPECT_FLOAT_EQ(c->LocalPosition().y, Evaluate(Ease::Default, 0.25f));  // stopped with its link
  EXPECT_FALSE(s.IsActive());
  EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, TweensKeepRunningOnInactiveObjects) {
  SceneObject* a = Make();
  int done = 0;
  Tween::Scale(a, 0.f, 0.5f).OnComplete([&] { ++done; });
  a->SetActive(false);
  Frames(3, 0.25f);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(a->LocalScale(), Vec3(0, 0, 0));
}

//-----------------------------------------------------------------------------
// Rotation and paths
//-----------------------------------------------------------------------------
struct RotateCase {
  // Mid is not wrapped into 0..360; it may be 735 or -180, as the turn counts on from the starting
  // angle.
  float from, to, mid;  // mid: angle halfway, linear
};

// The turn is the difference wrapped to at most half a circle. From 720 to 30 is -690, the same as
// +30, so halfway reads 735. From 90 to -270 is no turn at all.
TEST_F(TweenTest, RotationGoesTheShortestWayAndLandsOnTheAngleAskedFor) {
  const RotateCase cases[] = {
      {350, 10, 360}, {10, 350, 0}, {-170, 170, -180}, {0, 90, 45}, {90, -270, 90}, {720, 30, 735},
  };
  for (const auto& c : cases) {
    Reset();
    SceneObject* a = Make();
    a->SetLocalEuler({30, 0, c.from});
    Tween::LocalRotate(a, {0, 0, c.to}, 1.f).SetEase(Ease::Linear);
    Frames(2, 0.25f);
    EXPECT_NEAR(a->LocalEuler().z, c.mid, 1e-3f) << c.from << " -> " << c.to;
    // Each axis is tweened: x goes from 30 to 0 and is at 15 halfway.
    EXPECT_NEAR(a->LocalEuler().x, 15, 1e-3f);
    Frames(2, 0.25f);
    // At the end the angle is the one asked for, exactly: 350 to 10 passes 360 on the way but
    // finishes as 10, not 370.
    EXPECT_EQ(a->LocalEuler(), Vec3(0, 0, c.to)) << c.from << " -> " << c.to;
  }
}

TEST_F(TweenTest, PathPassesThroughEveryPointAtAnEvenPaceAndFacesAlongIt) {
  SceneObject* parent = Make("Parent");
  parent->SetLocalEuler({0, 0, 30});  // facing is a world heading, whatever the parent's turn
  SceneObject* a = Scene::Get().CreateObject("Glider", parent);
  a->SetWorldPosition({0, 0, 0});
  const std::vector<Vec3> pts = {{2, 0, 0}, {2, 2, 1}, {0, 3, 1}, {-2, 1, 0}};
  int done = 0;
  Tween::Path(a, pts, 2.f, 10, true).SetEase(Ease::Linear).OnComplete([&] { ++done; });
  std::vector<float> closest(pts.size(), 1e9f);
  std::vector<float> steps;
  Vec3 prev = a->WorldPosition();
  const float dt = 1.f / 500;
  // 1000 frames of 1/500 s make up the 2 s duration, fine enough to sample the curve closely.
  for (int i = 0; i < 1000; ++i) {
    Scene::Get().Frame(dt);
    const Vec3 p = a->WorldPosition();
    for (size_t k = 0; k < pts.size(); ++k)
      closest[k] = std::min(closest[k], Vec3::Distance(p, pts[k]));
    const Vec3 d = p - prev;
    steps.push_back(d.Length());
    // A very short step gives no reliable direction, so it is skipped, as is the last frame.
    if (d.xy().Length() > 1e-4f && i < 999) {
      const float heading = std::atan2(d.y, d.x) / kDeg2Rad;
      // Wraps the difference into -180..180 so angles on both sides of the seam compare well.
      // Rotation 179 against heading -179 differs by 358; 898 mod 360 is 178, less 180 gives -2.
      float diff = std::fmod(a->WorldRotationZ() - heading + 540.f, 360.f) - 180.f;
      EXPECT_NEAR(diff, 0.f, 3.f) << "frame " << i;  // +x points where it is going
    }
    prev = p;
  }
  EXPECT_EQ(done, 1);
  // The straight legs add up to about 9.5 units, so a frame covers roughly 0.01 and some sample
  // must fall within 0.02 of a point the curve goes through.
  for (size_t k = 0; k < pts.size(); ++k) EXPECT_LT(closest[k], 0.02f) << "point " << k;
  EXPECT_LT(Vec3::Distance(a->WorldPosition(), pts.back()), 1e-4f);
  // Linear ease moves at an even speed along the curve.
  const auto [lo, hi] = std::minmax_element(steps.begin() + 1, steps.end() - 1);
  EXPECT_LT(*hi / *lo, 1.02f);
}

TEST_F(TweenTest, PathStartsFromWhereTheObjectIsWhenItStarts) {
  SceneObject* a = Make();
  Tween::Path(a, {{1, 0, 0}}, 1.f, 4).SetEase(Ease::Linear).SetDelay(0.5f);
  Frames(1, 0.25f);
  a->SetWorldPosition({-1, 0, 0});
  Frames(2, 0.25f);  // 0.25 s into the 1 s path from -1 to 1
  // A quarter of the way from -1 to 1. A start read at creation would have been 0 and given 0.25.
  EXPECT_NEAR(a->WorldPosition().x, -0.5f, 1e-3f);
  Tween::Path(a, {}, 1.f).SetDelay(0);  // no points: finishes in place, no crash
  Frames(6, 0.25f);
  // The first path still reaches its end, so the empty one started on the same object did not
  // disturb it.
  EXPECT_NEAR(a->WorldPosition().x, 1.f, 1e-4f);
}

//-----------------------------------------------------------------------------
// Callbacks
//-----------------------------------------------------------------------------
TEST_F(TweenTest, CallbacksMayStartAndKillTweens) {
  // A patrol: each leg's completion starts the next one, as a mover does forever.
  SceneObject* a = Make("A");
  int legs = 0;
  std::function<void()> leg = [&] {
    ++legs;
    // Odd legs go to 1 and even legs to 0, so each leg has a distance to cover.
    const float to = legs % 2 ? 1.f : 0.f;
    Tween::LocalMoveX(a, to, 0.5f).SetEase(Ease::Linear).OnComplete(leg);
  };
  leg();
  Frames(10, 0.25f);  // legs of 0.5 s, each new one advancing from the frame after its start
  // The first leg starts before the frames, and one more starts at every second frame: 1 + 10 / 2
  // = 6.
  EXPECT_EQ(legs, 6);
  EXPECT_EQ(Tween::ActiveCount(), 1);

  // A callback that kills other tweens, and itself by target, mid-update.
  Reset();
  SceneObject* b = Make("B");
  SceneObject* c = Make("C");
  TweenHandle victim = Tween::LocalMoveX(c, 1.f, 1.f);
  int fired = 0;
  // Runs inside the tween step. Kill(b) hits the tween whose callback this is, and the scale has
  // to start after that call, or it would be killed along with it.
  Tween::LocalMoveX(b, 1.f, 0.25f).OnComplete([&] {
    ++fired;
    victim.Kill();
    Tween::Kill(b);
    Tween::Scale(b, 2.f, 0.25f).OnComplete([&] { ++fired; });
  });
  Frames(3, 0.25f);
  // The move completes on the first frame and the scale it starts on the second, giving two calls.
  EXPECT_EQ(fired, 2);
  EXPECT_FALSE(victim.IsActive());
  EXPECT_EQ(b->LocalScale(), Vec3(2, 2, 2));
}

TEST_F(TweenTest, AValueTweenFeedsItsSetterAndManyHandlesStayDistinct) {
  float value = -1;
  // A value tween may have no target: it writes through its setter, so null is accepted here,
  // unlike for Move.
  TweenHandle f =
      Tween::Float(nullptr, 10, 20, 1.f, [&](float v) { value = v; }).SetEase(Ease::Linear);
  Frames(2, 0.25f);
  EXPECT_FLOAT_EQ(value, 15.f);
  f.Kill();
  // Recycled records must not revive old handles.
  Frames(1, 0.25f);
  TweenHandle g = Tween::Float(nullptr, 0, 1, 1.f, [](float) {});
  EXPECT_FALSE(f.IsActive());
  EXPECT_TRUE(g.IsActive());
  // Handles must differ even if g was given the record f had used; otherwise code holding f could
  // kill or change g.
  EXPECT_FALSE(f == g);
}

}  // namespace
}  // namespace brimble
