// The event actions: the two ways Event_Move travels, instant and tweened changes and which of
// them report their end, the fill watch's band, the cup shuffle's four swaps, the one-slot delay,
// the colour blink, the path glide, bindings that carry a typed-in constant, and references a
// level left empty, and the random pick of one variant among a template's children.
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/components/actions/Event_ChangeEuler.h"
#include "game/components/actions/Event_ChangeImageFillAmount.h"
#include "game/components/actions/Event_ChangePosGlide.h"
#include "game/components/actions/Event_ChangeScale.h"
#include "game/components/actions/Event_ColorBlink.h"
#include "game/components/actions/Event_DelayEvent.h"
#include "game/components/actions/Event_DelayEventFloat.h"
#include "game/components/actions/Event_Exchange.h"
#include "game/components/actions/Event_GlidePath.h"
#include "game/components/actions/Event_Move.h"
#include "game/components/actions/Event_RandomChild.h"
#include "tests/game/toolkit_fixture.h"

namespace brimble::testing {
namespace {

using Actions = ToolkitWorld;

// Both movers start at x = 0 and aim for x = 100, so x reads as the percentage of the way covered.
// The constant one adds speed times frame time to a timer and places itself by it; the easing one
// covers that share of whatever distance is left.
TEST_F(Actions, MoveAtAConstantPaceOrEasingIn) {
  LoadLevel(R"(
    <Object name="Const" rect="pos=0,0 size=10,10"><Event_Move targetAnchor="100,0" speed="0.5" constSpd="true"/></Object>
    <Object name="Ease" rect="pos=0,0 size=10,10"><Event_Move targetAnchor="100,0" speed="1"/></Object>)");
  Frames(1);
  auto* constant = Get<Event_Move>("Level/Const");
  auto* easing = Get<Event_Move>("Level/Ease");
  auto x = [](Event_Move* m) { return m->rect->AnchoredPosition().x; };

  // At speed 1, a 0.1 s frame covers a tenth of the rest: 0 + 100 * 0.1 = 10, then 10 + 90 * 0.1 =
  // 19. The result therefore depends on how the time is cut into frames.
  easing->_Move();
  Frame(0.1f);
  EXPECT_NEAR(x(easing), 10, 0.01f) << "a tenth of the remaining way after one 0.1 s frame";
  Frame(0.1f);
  EXPECT_NEAR(x(easing), 19, 0.01f) << "then a tenth of what is left";

  constant->_Move();
  // Ten frames of 0.1 s at speed 0.5 bring the timer to 0.5, which is x = 50.
  for (int i = 0; i < 10; ++i) Frame(0.1f);
  EXPECT_NEAR(x(constant), 50, 0.01f);
  constant->_Stop();
  Frame(0.5f);
  EXPECT_NEAR(x(constant), 50, 0.01f) << "paused while stopped";
  // Resuming goes on from the timer as it stood. Nine frames take it from 0.5 to 0.95, still short
  // of the target, and the tenth completes it.
  constant->_Move();
  for (int i = 0; i < 9; ++i) Frame(0.1f);
  EXPECT_LT(x(constant), 100);
  Frame(0.1f);
  EXPECT_NEAR(x(constant), 100, 0.01f) << "one more second after resuming";
  Frame(1);
  EXPECT_NEAR(x(constant), 100, 0.01f) << "held at the target, the timer past 1";
  EXPECT_GT(constant->constMoveTimer, 1);
}

// The instant change gets a whole second and still must not report. The two tweened cases bracket
// the component's default duration: nothing has been reported after 0.25 s, and exactly one report
// has come by 0.3 s.
TEST_F(Actions, OnlyATweenedScaleChangeReportsItsEnd) {
  struct Case {
    bool tween;
    float after;  // seconds run after the call
    int finished;
  };
  for (const Case c : {Case{false, 1, 0}, Case{true, 0.25f, 0}, Case{true, 0.3f, 1}}) {
    SCOPED_TRACE(::testing::Message() << "tween " << c.tween << " after " << c.after);
    LoadLevel(R"(<Object name="S" rect="size=10,10"><Event_ChangeScale scale="2"/></Object>)");
    Frames(1);
    auto* s = Get<Event_ChangeScale>("Level/S");
    s->tween = c.tween;
    int finished = 0;
    s->scaleFinishEvent.AddListener([&] { ++finished; });
    s->_ChangeScale();
    // Read before any frame runs, so the instant change has to be complete when the call returns.
    if (!c.tween) {
      EXPECT_EQ(s->Object()->LocalScale(), (Vec3{2, 2, 2})) << "at once";
    }
    Frame(c.after);
    EXPECT_EQ(finished, c.finished);
    // The comparison is exact: a finished tween has to land on its end value, not merely close to
    // it.
    if (c.finished) {
      EXPECT_EQ(s->Object()->LocalScale(), (Vec3{2, 2, 2}));
    }
  }
}

// Covers both calls with and without a target. Without one, `_ToAnchorPos` reads `pos` in canvas
// units and `_ToTransform` reads it in world units, so (4, 5, 0) is reached unchanged.
TEST_F(Actions, GlidesGoToTheTargetObjectFirstThenToTheirOwnPosition) {
  struct Case {
    bool withTarget, anchorCall;
    Vec3 world;  // where the glider ends, world units
  };
  // The glider's parent "Level" fills the canvas, so an anchored position of (100, -50) is the
  // world position (1, -0.5); the target stands at (2, 3).
  for (const Case c : {Case{true, true, {2, 3, 0}}, Case{true, false, {2, 3, 0}},
                       Case{false, true, {1, -0.5f, 0}}, Case{false, false, {4, 5, 0}}}) {
    SCOPED_TRACE(::testing::Message() << (c.withTarget ? "target, " : "no target, ")
                                      << (c.anchorCall ? "_ToAnchorPos" : "_ToTransform"));
    LoadLevel(R"(<Object name="G" rect="size=10,10"><Event_ChangePosGlide duration="0.5"/></Object>
      <Object name="T" rect="pos=200,300 size=10,10"/>)");
    Frames(1);
    auto* g = Get<Event_ChangePosGlide>("Level/G");
    // Set after the first frame and just before the call, so the glide has to look the target up
    // when it is called, not when the level starts.
    if (c.withTarget) g->target = Any("[UI]/Level/T");
    // `pos` is filled in even when there is a target, which proves that the target wins: (100,
    // -50) is ignored and the glider ends at (2, 3).
    g->pos = c.anchorCall ? Vec3{100, -50, 0} : Vec3{4, 5, 0};
    c.anchorCall ? g->_ToAnchorPos() : g->_ToTransform();
    // Two frames of 0.25 s make up the 0.5 s duration, so the first check falls halfway and the
    // second exactly on the end.
    Frame(0.25f);
    EXPECT_FALSE(Near(g->Object()->WorldPosition(), c.world)) << "still on its way";
    Frame(0.25f);
    EXPECT_TRUE(Near(g->Object()->WorldPosition(), c.world));
  }
}

TEST_F(Actions, TurnsResetXAndYAndTweenOnlyWhenAsked) {
  LoadLevel(R"(<Object name="Dial" rot="0"><Event_ChangeEuler/></Object>)");
  Frames(1);
  auto* e = Get<Event_ChangeEuler>("Level/Dial");
  SceneObject* dial = e->Object();
  // X and y start away from zero so that their reset shows. From 350 to 20 the short way is 30
  // degrees up through 360, while the long way would be 330 degrees down.
  dial->SetLocalEuler({10, 20, 350});
  e->_ChangeEuler(20);
  Frame(0.15f);
  EXPECT_GT(dial->LocalEuler().z, 350) << "the short way round, through 360";
  Frame(0.15f);
  // Both forms of the final angle are accepted, since a turn that passes 360 may be stored as 380
  // or as 20.
  EXPECT_TRUE(Near(dial->LocalEuler(), {0, 0, 20}, 0.01f) ||
              Near(dial->LocalEuler(), {0, 0, 380}, 0.01f));
  e->tween = false;
  // An angle set at once is kept as given: -45 is expected exactly, not its equivalent 315.
  e->_ChangeEuler(-45);
  EXPECT_EQ(dial->LocalEuler(), (Vec3{0, 0, -45})) << "at once";
}

// With a target of 1, fills of 0.96 and 1.04 fire but 0.95 does not, so the band reaches to both
// sides and stops short of 0.95. With `once` three frames inside it give one call, without it one
// call per frame.
TEST_F(Actions, TheFillWatchFiresInsideItsBandOnly) {
  struct Case {
    float fill;
    bool once;
    int frames, fired;
  };
  for (const Case c : {Case{0.96f, true, 3, 1}, Case{0.95f, true, 3, 0}, Case{1.04f, true, 3, 1},
                       Case{0.96f, false, 3, 3}}) {
    SCOPED_TRACE(::testing::Message() << c.fill << (c.once ? " once" : " every frame"));
    LoadLevel(R"(<Object name="F" rect="size=10,10"><Image fillAmount="0.5"/>
      <Event_ChangeImageFillAmount checkingValue="true" targetValue="1"/></Object>)");
    auto* f = Get<Event_ChangeImageFillAmount>("Level/F");
    f->once = c.once;
    int fired = 0;
    // Attached before the first frame, so that a wrong firing at the starting fill of 0.5 would be
    // counted too.
    f->onCheck.AddListener([&] { ++fired; });
    Frames(1);
    ASSERT_EQ(fired, 0);
    f->image->fillAmount = c.fill;  // unclamped, as only the image clamps what it is given
    Frames(c.frames);
    EXPECT_EQ(fired, c.fired);
  }
}

TEST_F(Actions, FillChangesSetTweenOrAddWithTheFrameTime) {
  LoadLevel(R"(<Object name="F" rect="size=10,10"><Image fillAmount="0.5"/>
    <Event_ChangeImageFillAmount _changevalue="0.2" tween="false"/></Object>)");
  Frames(1);
  auto* f = Get<Event_ChangeImageFillAmount>("Level/F");
  Image* image = f->image.get();
  f->_Change();
  EXPECT_FLOAT_EQ(image->GetFillAmount(), 0.2f);
  f->tween = true;
  f->_changevalue = 0.8f;
  f->_Change();
  EXPECT_FLOAT_EQ(image->GetFillAmount(), 0.2f) << "the tween starts on the next frame";
  Frame(1);
  EXPECT_FLOAT_EQ(image->GetFillAmount(), 0.8f);
  // `tween` is still true here, yet the next checks read the new value straight after the call:
  // `add` takes precedence over it.
  f->add = true;
  f->_changevalue = 2;  // per second
  // The frame runs before the call because adding uses the time of the latest frame: 0.8 + 2 *
  // 0.05 = 0.9. The next round would give 0.9 + 2 * 0.1 = 1.1, which reads back as 1.
  Frame(0.05f);
  f->_Change();
  EXPECT_NEAR(image->GetFillAmount(), 0.9f, 1e-5f);
  Frame(0.1f);
  f->_Change();
  EXPECT_FLOAT_EQ(image->GetFillAmount(), 1) << "clamped by the image";
}

// Follows all three objects through every swap, because checking only the end would also pass if
// nothing had moved at all.
TEST_F(Actions, TheShuffleSwapsFourTimesAndEndsWhereItStarted) {
  LoadLevel(R"(
    <Object name="A" rect="pos=-300,0 size=100,100"/>
    <Object name="B" rect="pos=0,0 size=100,100"/>
    <Object name="C" rect="pos=300,0 size=100,100"/>
    <Object name="Cups"><Event_Exchange obj1="../A" obj2="../B" obj3="../C"/></Object>)");
  Frames(1);
  auto* e = Get<Event_Exchange>("Level/Cups");
  // The starting places have been recorded by the end of the first frame, before any shuffle is
  // asked for.
  EXPECT_EQ(e->_initBPos, (Vec2{0, 0}));
  EXPECT_EQ(e->_initCPos, (Vec2{300, 0}));
  int ended = 0;
  e->onExchangeEnd.AddListener([&] { ++ended; });
  auto at = [](const char* n) {
    return Get<UiRect>(std::string("Level/") + n)->AnchoredPosition();
  };
  e->_ExchangePos();
  // Where each cup stands after each swap.
  const Vec2 A{-300, 0}, B{0, 0}, C{300, 0};
  // Each row is the layout after one swap. The pairs that trade places are obj1 and obj2, obj1 and
  // obj3, obj1 and obj2 again, then obj2 and obj3, which restores the start.
  const struct { Vec2 a, b, c; } steps[] = {{B, A, C}, {C, A, B}, {A, C, B}, {A, B, C}};
  for (const auto& s : steps) {
    // One frame of 0.2 s completes one swap at the default exchange time, so the whole shuffle
    // takes 0.8 s.
    Frame(0.2f);
    EXPECT_TRUE(Near(at("A"), s.a));
    EXPECT_TRUE(Near(at("B"), s.b));
    EXPECT_TRUE(Near(at("C"), s.c));
    // Comparing addresses finds the last row only because the loop variable is a reference; a copy
    // would never match.
    EXPECT_EQ(ended, &s == &steps[3] ? 1 : 0) << "fires after the fourth swap only";
  }
  // Another second shows that the shuffle neither starts over nor reports a second time.
  Frame(1);
  EXPECT_EQ(ended, 1);
}

TEST_F(Actions, TheOneSlotDelayKeepsOnlyTheLatestCallAndNeverFiresAtZero) {
  LoadLevel(R"(<Object name="D"><Event_DelayEvent/><Event_DelayEventFloat/></Object>)");
  Frames(1);
  auto* d = Get<Event_DelayEvent>("Level/D");
  auto* f = Get<Event_DelayEventFloat>("Level/D");
  std::vector<std::string> fired;
  d->delayEvent.AddListener([&] { fired.push_back("int"); });
  f->delayEventFloat.AddListener([&] { fired.push_back("float"); });

  // This call alone would fire at 2 s. The second one, made at 1 s, moves the moment to 3 s, so
  // nothing has fired at 2.9 s and exactly one call has by 3.1 s.
  d->_DelayInvoke(2);
  Seconds(1);
  d->_DelayInvoke(2);
  Seconds(1.9f);
  EXPECT_TRUE(fired.empty()) << "the first call was replaced";
  Seconds(0.2f);
  EXPECT_EQ(fired, std::vector<std::string>{"int"});

  fired.clear();
  // Left alone this would fire after 0.5 s. The call on the other component replaces it, and as a
  // delay of 0 never fires, the two together leave nothing pending.
  f->_DelayInvoke(0.5f);
  d->_DelayInvoke(0);  // shares the object's slot, and a delay of 0 never fires
  Seconds(3);
  EXPECT_TRUE(fired.empty());
}

// The image starts grey, so ending on white shows that the blink does not give back the colour it
// found.
TEST_F(Actions, TheBlinkRampsEachCycleAndEndsOnWhite) {
  LoadLevel(R"(<Object name="Lamp" rect="size=10,10"><Image color="#808080"/>
    <Event_ColorBlink color_A="#000000" color_B="#ff0000"/></Object>)");
  Frames(1);
  auto* b = Get<Event_ColorBlink>("Level/Lamp");
  Image* img = b->img.get();
  ASSERT_NE(img, nullptr);
  b->_BlinkColor();
  // Red climbs from `color_A` to `color_B` over each second and then drops back: 0.75 s gives
  // 0.75, 1 s gives 0 and not 1, and 1.5 s gives 0.5.
  const struct {
    float t, red;  // after this much time in all, the red channel
  } ramp[] = {{0.25f, 0.25f}, {0.5f, 0.5f}, {0.75f, 0.75f}, {1.f, 0.f}, {1.5f, 0.5f}};
  float now = 0;
  for (const auto& r : ramp) {
    // The table holds total times while a frame takes a step, so the time already run is
    // subtracted: 0.5 - 0.25 = 0.25.
    Frame(r.t - now);
    now = r.t;
    EXPECT_NEAR(img->GetColor().r, r.red, 1e-4f) << "at " << r.t;
  }
  // Brings the total to 2 s, the end of the second cycle, where the blink stops by itself.
  Frame(0.5f);
  EXPECT_EQ(img->GetColor(), (Color{1, 1, 1, 1}));
  EXPECT_FALSE(b->blinkStart);
  b->_BlinkColor();
  Frame(0.1f);
  EXPECT_EQ(img->GetColor(), (Color{1, 1, 1, 1})) << "the total time is never reset";
}

// The first leg climbs at 45 degrees and the last, from (2, 2) to (4, 2), is level. A final
// rotation near 0 therefore shows that the heading was updated along the way.
TEST_F(Actions, ThePathGlideEndsOnTheLastWaypointAfterTwoSecondsFacingItsWay) {
  LoadLevel(R"(
    <Object name="Bird" pos="0,0,0"><Event_GlidePath posArray="../P1;../P2"/></Object>
    <Object name="P1" pos="2,2,0"/><Object name="P2" pos="4,2,0"/>)");
  Frames(1);
  auto* g = Get<Event_GlidePath>("Level/Bird");
  g->_DoPath();
  Frame(1.9f);
  EXPECT_FALSE(Near(g->Object()->WorldPosition(), {4, 2, 0}));
  Frame(0.1f);
  EXPECT_TRUE(Near(g->Object()->WorldPosition(), {4, 2, 0}));
  EXPECT_NEAR(g->Object()->WorldRotationZ(), 0, 5) << "heading along +x at the end";
}

// One click runs nine calls on nine objects. Those with an `arg` pass it to the method, and the
// others work from the fields of their own component.
TEST_F(Actions, BindingsCarryTheirTypedInConstants) {
  LoadLevel(R"(
    <Object name="Btn" rect="size=100,100"><Button><onClick>
      <Call object="../Dial" method="Event_ChangeEuler._ChangeEuler" arg="90"/>
      <Call object="../Sign" method="Event_ChangeText._ChangeText" arg="开门 open"/>
      <Call object="../Pic" method="Event_SpriteChange._ChangeSprite"/>
      <Call object="../Slide" method="Event_Translate._Move"/>
      <Call object="../Back" method="Event_ChangeSbIndex._ChangeSbIndex"/>
      <Call object="../Box" method="Event_GetClild._GetChild"/>
      <Call object="../Gone" method="Event_ActiveFalse._ActiveFalse"/>
      <Call object="../Shown" method="Event_ActiveTrue._ActiveTrue"/>
      <Call object="../Jump" method="Event_ChangePos._ToAnchorPos"/>
    </onClick></Button></Object>
    <Object name="Dial" rot="30"><Event_ChangeEuler tween="false"/></Object>
    <Object name="Sign" active="false" rect="size=100,100"><Text/><Event_ChangeText/></Object>
    <Object name="Pic" rect="size=100,100"><Image sprite="art/props/apple"/><Event_SpriteChange sprite="art/props/banana"/></Object>
    <Object name="Slide" rect="pos=0,0 size=10,10"><Event_Translate vel="100,-50"/></Object>
    <Object name="Back" rect="size=10,10"><Event_ChangeSbIndex index="0"/></Object>
    <Object name="Box" pos="1,1,0"><Event_GetClild child="../Ball"/></Object>
    <Object name="Ball" pos="2,3,0"/>
    <Object name="Gone"><Event_ActiveFalse/></Object>
    <Object name="Shown" active="false"><Event_ActiveTrue/></Object>
    <Object name="Jump" rect="pos=0,0 size=10,10"><Event_ChangePos pos="120,-40,0"/></Object>)");
  Frames(1);
  Get<Button>("Level/Btn")->onClick.Invoke();
  // The dial has its tween off, so the result stands before any frame runs. It started at 30, so
  // 90 also shows that the argument replaces the angle and is not added to it.
  EXPECT_EQ(Any("[UI]/Level/Dial")->LocalEuler(), (Vec3{0, 0, 90}));
  EXPECT_EQ(Get<Text>("Level/Sign")->GetText(), "开门 open") << "its label switched on first";
  EXPECT_EQ(Get<Image>("Level/Pic")->GetSprite().path, "art/props/banana");
  // Only the slide needs time to pass: a velocity of (100, -50) for 0.5 s gives (50, -25).
  Frame(0.5f);
  EXPECT_TRUE(Near(Get<UiRect>("Level/Slide")->AnchoredPosition(), {50, -25}));
  // The object was sixth among its siblings in the level, at index 5, so 0 means that it was
  // really moved.
  EXPECT_EQ(Any("[UI]/Level/Back")->SiblingIndex(), 0);
  SceneObject* ball = Any("[UI]/Level/Box/Ball");
  ASSERT_NE(ball, nullptr) << "adopted";
  EXPECT_TRUE(Near(ball->WorldPosition(), {2, 3, 0})) << "where it stood";
  EXPECT_FALSE(Any("[UI]/Level/Gone")->ActiveSelf());
  EXPECT_TRUE(Any("[UI]/Level/Shown")->ActiveSelf());
  EXPECT_TRUE(Near(Get<UiRect>("Level/Jump")->AnchoredPosition(), {120, -40}));
}

TEST_F(Actions, AReferenceLeftEmptyDoesNothingAndIsLoggedOnce) {
  LoadLevel(R"(
    <Object name="A" rect="pos=-300,0 size=100,100"/>
    <Object name="Cups"><Event_Exchange obj1="../A" exchangeTime="0.1"/></Object>)");
  Frames(1);
  // Has to exist before the calls, since it is meant to catch the warning they log.
  Log::Capture log;
  auto* e = Get<Event_Exchange>("Level/Cups");
  int ended = 0;
  e->onExchangeEnd.AddListener([&] { ++ended; });
  // Called twice so that the count of one below proves that a repeated call does not log again.
  e->_ExchangePos();
  e->_ExchangePos();
  Frame(1);
  EXPECT_EQ(ended, 0);
  EXPECT_TRUE(Near(Get<UiRect>("Level/A")->AnchoredPosition(), {-300, 0}));
  const std::string line =
      "Event_Exchange: warning: [UI]/Level/Cups: no obj1, obj2 or obj3; the call does nothing";
  EXPECT_EQ(log.Count(line), 1u) << (log.Lines().empty() ? "" : log.Lines().front());
}

TEST_F(Actions, ARandomChildShowsExactlyOneVariantAndEachInTurn) {
  // Three variants, the middle one active in the file: whatever is drawn, one alone is on.
  const char* kLevel = R"(<Object name="Pick" rect="size=10,10"><Event_RandomChild/>
      <Object name="A" active="false" rect="size=10,10"/>
      <Object name="B" rect="size=10,10"/>
      <Object name="C" active="false" rect="size=10,10"/></Object>)";
  const char* kNames[] = {"A", "B", "C"};
  int shown[3] = {0, 0, 0};
  for (uint32_t seed = 0; seed < 60; ++seed) {
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    // The seed goes in before the level is loaded, because the variant has been picked by the end
    // of the first frame. Fixed seeds also make every run of the test draw the same sequence.
    Event_RandomChild::SeedRandom(seed);
    LoadLevel(kLevel);
    Frames(1);
    auto* pick = Get<Event_RandomChild>("Level/Pick");
    ASSERT_NE(pick, nullptr);
    // These two checks end the test on a bad index, which would otherwise reach past the end of
    // `shown` further down.
    ASSERT_GE(pick->picked, 0);
    ASSERT_LT(pick->picked, 3);
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(Any(std::string("[UI]/Level/Pick/") + kNames[i])->ActiveSelf(), i == pick->picked);
    ++shown[pick->picked];
  }
  // Sixty draws over three variants average 20 each; asking for only 10 leaves room for an uneven
  // spread.
  for (int i = 0; i < 3; ++i) EXPECT_GE(shown[i], 10) << kNames[i] << " is hardly ever drawn";

  // A fixed pick shows that variant every time; one past the last child is drawn instead.
  struct Case {
    int pick;
    bool fixed;
  };
  // The children are numbered 0 to 2, so 0 and 2 are the ends of the valid range and 3 is the
  // first number outside it. For 3 the choice is random, so only the count of active children is
  // checked.
  for (const Case c : {Case{0, true}, Case{2, true}, Case{3, false}}) {
    SCOPED_TRACE(::testing::Message() << "pick " << c.pick);
    std::string level = kLevel;
    // 20 is the length of the tag being replaced. If the tag in `kLevel` is edited, the search
    // finds nothing and `replace` throws, so the two have to change together.
    level.replace(level.find("<Event_RandomChild/>"), 20,
                  "<Event_RandomChild pick=\"" + std::to_string(c.pick) + "\"/>");
    LoadLevel(level);
    Frames(1);
    auto* pick = Get<Event_RandomChild>("Level/Pick");
    ASSERT_NE(pick, nullptr);
    if (c.fixed) {
      EXPECT_EQ(pick->picked, c.pick);
    }
    int on = 0;
    // Each active child adds 1, so the sum catches both no variant showing and several showing at
    // once.
    for (const char* n : kNames) on += Any(std::string("[UI]/Level/Pick/") + n)->ActiveSelf();
    EXPECT_EQ(on, 1);
  }
}

}  // namespace
}  // namespace brimble::testing
