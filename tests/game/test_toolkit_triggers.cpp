// The input triggers, driven through the real input path: fingers, the wheel and the
// accelerometer are fed, then whole frames run.
#include <gtest/gtest.h>

#include "engine/input/PinchGesture.h"
#include "game/audio/VibratorManager.h"
#include "game/components/triggers/AccelerationBehaviour.h"
#include "game/components/triggers/DoubleDragUpBehaivour.h"
#include "game/components/triggers/DoubleSwipeBehaviour.h"
#include "game/components/triggers/DoubleTouchBehaviour.h"
#include "game/components/triggers/On2DTriggerBehaviour.h"
#include "game/components/triggers/OnMobileShakeBehaviour.h"
#include "game/components/triggers/OnMouseDownAny.h"
#include "game/components/triggers/OnSwipeBehaviour.h"
#include "game/components/triggers/OnTriggerBehaviour.h"
#include "game/components/triggers/PinchBehaviour.h"
#include "game/components/triggers/ScaleBehaviour.h"
#include "game/components/triggers/TAG.h"
#include "game/components/triggers/TouchDownEventBehaviour.h"
#include "game/components/triggers/TouchHoldBehaviour.h"
#include "game/level/LevelBehaviour.h"
#include "tests/game/input_fixture.h"

namespace brimble::testing {
namespace {

using Triggers = InputWorld;

//-----------------------------------------------------------------------------
// Swipes
//-----------------------------------------------------------------------------
struct SwipeCase {
  const char* what;
  // When true, each frame's movement is judged by itself and may fire again and again. When false,
  // the distance from the press point counts and one press fires at most once.
  bool updateEvent;
  std::vector<Vec2> steps;  // pointer movement of each frame after the press, pixels
  // The names of the lists in firing order, joined by commas: the general one first, then the
  // horizontal direction, then the vertical.
  const char* fired;
};

TEST_F(Triggers, SwipeFiresOnFastFramesOrOncePerPress) {
  // The rows sit right on the limits. Thirty frames of 10 px cover 300 px yet never fire, since no
  // single frame is fast enough. In the press-point row three steps of 8 px add up to 24 on each
  // axis and fire, and the large step after them adds nothing.
  const SwipeCase cases[] = {
      {"a slow drag across the area fires nothing", true, std::vector<Vec2>(30, {10, 0}), ""},
      {"each frame faster than 20 px fires",
       true,
       {{25, 0}, {25, 0}, {5, 0}, {0, -30}},
       "swipe,right,swipe,right,swipe,down"},
      {"exactly 20 px is not more than mintdis", true, {{20, 0}}, ""},
      {"a y change of exactly 1 is not up", true, {{30, 1}}, "swipe,right"},
      {"an x change of exactly -1 is not left", true, {{-1, -30}}, "swipe,down"},
      {"from the press point, one frame per press",
       false,
       {{8, 8}, {8, 8}, {8, 8}, {30, 30}},
       "swipe,right,up"},
      {"a diagonal flick fires its lists in order", false, {{-21, -21}}, "swipe,left,down"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Fixture("swipe");
    auto* s = Get<OnSwipeBehaviour>("Swipe");
    s->updateEvent = c.updateEvent;
    Record(s->onSwipe, "swipe");
    Record(s->onSwipeRight, "right");
    Record(s->onSwipeLeft, "left");
    Record(s->onSwipeUp, "up");
    Record(s->onSwipeDown, "down");
    // Starting 150 px left of and below the middle leaves room for the longest row, whose 300 px
    // end 150 px to the right of it.
    Vec2 p = Centre("Swipe") - Vec2{150, 150};
    Down(p);
    // The steps are relative, so the running position is advanced and handed over in one go; each
    // call is one frame of movement.
    for (Vec2 d : c.steps) MoveTo(p += d);
    Up(p);
    EXPECT_EQ(Fired(), c.fired);
    // The expected text is the whole record of one case, so it must be empty before the next.
    fired.clear();
  }
}

TEST_F(Triggers, SwipeChecksSwitchTheirListsOff) {
  Fixture("swipe");
  auto* s = Get<OnSwipeBehaviour>("Swipe");
  // The lists are switched off separately. The flick goes right and up at once, so "right" firing
  // proves the movement was recognised and the two missing names were held back by their checks.
  s->checkAll = false;
  s->checkUp = false;
  Record(s->onSwipe, "swipe");
  Record(s->onSwipeRight, "right");
  Record(s->onSwipeUp, "up");
  Vec2 p = Centre("Swipe");
  Down(p);
  MoveTo(p + Vec2{30, 30});
  EXPECT_EQ(Fired(), "right");
}

TEST_F(Triggers, SwipeAndPressAnywhereIgnoreTheGamingFlag) {
  // Other triggers fall silent when this flag is off; these two must not. Pressing on the swipe
  // area also shows that the press-anywhere list fires with another object under the finger, and
  // before the swipe.
  GameController::gaming = false;
  Fixture("swipe");
  Record(Get<OnSwipeBehaviour>("Swipe")->onSwipe, "swipe");
  Record(Get<OnMouseDownAny>("Anywhere")->onMouseDown, "any");
  const Vec2 p = Centre("Swipe");
  Down(p);
  MoveTo(p + Vec2{40, 0});
  Up(p);
  Down({50, 50});  // off every object
  Up({50, 50});
  EXPECT_EQ(Fired(), "any,swipe,any");
}

//-----------------------------------------------------------------------------
// Press lists and holds
//-----------------------------------------------------------------------------
TEST_F(Triggers, PressHeldAcrossTheLevelsEndKeepsStateButGoesSilent) {
  Fixture("hold");
  auto* t = Get<TouchDownEventBehaviour>("Stop");
  Record(t->clickEvent, "click");
  Record(t->downUpdateEvent, "held");
  Record(t->onUpEvent, "up");
  const Vec2 p = Centre("Stop");
  Down(p);  // the press frame is a held frame too
  Frames(2);
  // From here the held event stops and the release event is not raised either, leaving three held
  // frames: the press and the two after it. The down state is still tracked, so the component does
  // not believe in a finger that has gone.
  GameController::gaming = false;  // the level was completed meanwhile
  Frames(3);
  EXPECT_TRUE(t->down);
  Up(p);
  EXPECT_FALSE(t->down);
  EXPECT_EQ(Fired(), "click,held,held,held");
}

struct HoldCase {
  const char* what;
  // A third kind, 'w', lets that much time pass with no finger down.
  std::vector<std::pair<char, float>> plan;  // 'h' hold the button that long, 's' tap Stop
  int fires;
};

TEST_F(Triggers, HoldAccumulatesAcrossPausesUntilStopped) {
  // The button needs 2 s in total. 1.5 + 0.6 gets there and 1.5 + 0.4 does not. Success does not
  // clear the sum, so in the last row a press of two frames fires a second time; a tap on Stop is
  // what sets it back.
  const HoldCase cases[] = {
      {"1.5 s, a pause, 0.6 s reaches 2 s", {{'h', 1.5f}, {'w', 0.5f}, {'h', 0.6f}}, 1},
      {"1.5 s, a pause, 0.4 s falls short", {{'h', 1.5f}, {'w', 0.5f}, {'h', 0.4f}}, 0},
      {"a stop between the two clears them", {{'h', 1.5f}, {'s', 0}, {'h', 0.6f}}, 0},
      {"after success a new press without a stop succeeds at once",
       {{'h', 2.1f}, {'h', 2.0f / 60}},
       2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Fixture("hold");
    auto* h = Get<TouchHoldBehaviour>("Hold");
    int fires = 0;
    h->onHoldSuccessDo.AddListener([&] { ++fires; });
    for (auto [kind, seconds] : c.plan) {
      if (kind == 'w') {
        Seconds(seconds);
      } else if (kind == 's') {
        Down(Centre("Stop"));
        Up(Centre("Stop"));
      } else {
        const Vec2 p = Centre("Hold");
        Down(p);
        // Adding a half before the cast rounds to the nearest frame, so a product such as 35.99
        // does not lose one. The one taken off is the frame that the press has already run.
        Frames(static_cast<int>(seconds * 60.f + 0.5f) - 1);
        Up(p);
      }
    }
    EXPECT_EQ(fires, c.fires);
  }
}

//-----------------------------------------------------------------------------
// Two fingers
//-----------------------------------------------------------------------------
TEST_F(Triggers, DoubleTouchFiresForTheSecondPressOnly) {
  Fixture("pairs");
  auto* a = Get<DoubleTouchBehaviour>("TouchA");
  auto* b = Get<DoubleTouchBehaviour>("TouchB");
  Record(a->onDoubleTouch, "A");
  Record(b->onDoubleTouch, "B");
  const Vec2 pa = Centre("TouchA"), pb = Centre("TouchB");
  // The second argument is the finger. A first press on its own has no held partner and so raises
  // nothing.
  Down(pa, 0);
  Down(pb, 1);
  EXPECT_EQ(Fired(), "B");
  // The roles swap: B is still held, so pressing A again makes A the second press and fires its
  // list, while B, which was not pressed anew, stays quiet.
  Up(pa, 0);
  Down(pa, 0);
  EXPECT_EQ(Fired(), "B,A");
  Up(pb, 1);
  Up(pa, 0);
  Down(pa, 0);  // the partner is no longer held
  EXPECT_EQ(Fired(), "B,A");
}

TEST_F(Triggers, DoubleSwipeNeedsMoreThanMintdisOnBothHalves) {
  struct Case {
    float left;
    bool gaming;
    int firesFirstFrame, firesHeldFrame;
  };
  // The first frame both are satisfied only the half updated second sees its partner's flag;
  // from the next frame on both halves fire.
  const Case cases[] = {{10, true, 0, 0}, {11, true, 1, 2}, {11, false, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.left);
    Fixture("pairs");
    GameController::gaming = c.gaming;
    int fires = 0;
    // Both halves add to one counter, so a frame in which both fire counts two.
    for (const char* n : {"SwipeA", "SwipeB"})
      Get<DoubleSwipeBehaviour>(n)->onSwipeTrue.AddListener([&] { ++fires; });
    const Vec2 pa = Centre("SwipeA"), pb = Centre("SwipeB");
    // Finger 0 first: it is the primary pointer, whose position both halves read.
    Down(pa, 0);
    Down(pb, 1);
    // Moving this finger alone is enough, because both halves measure its position. 10 px equals
    // mintdis and is refused; 11 passes.
    MoveTo(pa - Vec2{c.left, 0}, 0);
    EXPECT_EQ(fires, c.firesFirstFrame);
    // The finger stands still in this frame, yet both halves fire: the distance from the press
    // still holds, and no new movement is needed.
    Frames(1);
    EXPECT_EQ(fires, c.firesFirstFrame + c.firesHeldFrame);
    // Lifting the finger must clear the half's flag, or the partner would take it for a finished
    // swipe at the next press.
    Up(pa, 0);
    EXPECT_FALSE(Get<DoubleSwipeBehaviour>("SwipeA")->movetrue);
  }
}

TEST_F(Triggers, DoubleDragUpTestsEachFramesMovement) {
  struct Case {
    Vec2 perFrame;
    int fires;  // over four frames: the lagging first frame, then two each
  };
  // The movement of one frame is compared, not the sum: 8 px a frame makes 32 px over four frames
  // and still never fires. Sideways and downward movement fail however fast they are. The passing
  // row gives 1 + 2 + 2 + 2 = 7.
  const Case cases[] = {{{0, 12}, 7}, {{0, 8}, 0}, {{12, 1}, 0}, {{0, -12}, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.perFrame.y);
    Fixture("pairs");
    int fires = 0;
    for (const char* n : {"UpA", "UpB"})
      Get<DoubleDragUpBehaivour>(n)->onMoveUp.AddListener([&] { ++fires; });
    Vec2 pa = Centre("UpA");
    Down(pa, 0);
    Down(Centre("UpB"), 1);
    for (int i = 0; i < 4; ++i) MoveTo(pa += c.perFrame, 0);
    EXPECT_EQ(fires, c.fires);
  }
}

//-----------------------------------------------------------------------------
// Pinches
//-----------------------------------------------------------------------------
TEST_F(Triggers, PinchHasADeadZoneAndOnce) {
  struct Case {
    bool once;
    std::vector<float> wheel;  // wheel steps over the picture, one frame each (1 step = 20 px)
    const char* fired;
  };
  // Steps of 0.4 are 8 px and are ignored, 0.6 is 12 px and counts, so the edge of the dead zone
  // lies between them in both directions.
  const Case cases[] = {
      {false, {1, -1, 0.4f, -0.4f, 0.6f}, "out,in,out"},
      {true, {0.4f, -1, 1, -1}, "in"},  // the ignored step does not use up `once`
  };
  for (const auto& c : cases) {
    Fixture("pinch");
    auto* p = Get<PinchBehaviour>("Pinch");
    p->once = c.once;
    Record(p->onPinchOut, "out");
    Record(p->onPinchIn, "in");
    for (float w : c.wheel) {
      // The wheel stands in for two fingers: a positive step spreads them and a negative one
      // closes them, at the given point.
      Input::FeedWheel(Centre("Pinch"), w);
      Frames(1);
    }
    // A full step that would fire over the picture. It matters most in the row without `once`,
    // where nothing else would hold it back.
    Input::FeedWheel({540, 100}, 1);  // off the picture
    Frames(1);
    EXPECT_EQ(Fired(), c.fired);
    fired.clear();
  }
}

TEST_F(Triggers, ScaleShrinksWithinItsClampAndFiresBelowTarget) {
  Fixture("pinch");
  auto* s = Get<ScaleBehaviour>("Scale");
  SceneObject* o = Find("Scale");
  int fires = 0;
  s->scaleToTargetEvent.AddListener([&] { ++fires; });
  // Runs exactly one frame for each feed, because the frame time is a factor of the scale change.
  auto wheel = [&](float steps) {
    Input::FeedWheel(Centre("Scale"), steps);
    Frames(1);
  };
  wheel(3);  // spreading from 1 stays at the upper clamp
  EXPECT_FLOAT_EQ(o->LocalScale().x, 1.f);
  // One closing step: -20 px x 1/60 s x 0.5 = -1/6.
  std::vector<float> scales;
  std::vector<int> firesSeen;
  // Seven steps go past the bottom on purpose: 5/6, 4/6, 3/6, 2/6, 1/6, then 0 and below, which
  // the clamp lifts to 0.1. The event does not switch itself off, so the last three steps each
  // raise it.
  for (int i = 0; i < 7; ++i) {
    wheel(-1);
    scales.push_back(o->LocalScale().x);
    firesSeen.push_back(fires);
  }
  EXPECT_NEAR(scales[0], 5.f / 6, 1e-4);
  EXPECT_NEAR(scales[3], 2.f / 6, 1e-4);
  EXPECT_NEAR(scales[4], 1.f / 6, 1e-4);  // below 0.2: fires from here on, on every step
  EXPECT_FLOAT_EQ(scales[5], 0.1f);       // the lower clamp, also below target
  EXPECT_FLOAT_EQ(scales[6], 0.1f);
  EXPECT_EQ(firesSeen, (std::vector<int>{0, 0, 0, 0, 1, 2, 3}));
  GameController::gaming = false;
  // Five opening steps would add 5/6, so an unchanged scale shows that the picture ignores the
  // gesture while not playing.
  wheel(5);
  EXPECT_FLOAT_EQ(o->LocalScale().x, 0.1f);
}

//-----------------------------------------------------------------------------
// Shake and tilt
//-----------------------------------------------------------------------------
TEST_F(Triggers, ShakeCountsShakingFramesWithShortCalmGaps) {
  struct Case {
    const char* what;
    std::vector<std::pair<bool, int>> frames;  // shaking or calm, for that many frames
    int fires;
  };
  // More than 30 shaking frames are needed. A gap of 8 frames, 0.13 s, keeps the first 20, and 12
  // more pass the limit. A gap of 16 frames, 0.27 s, drops them, and the 12 that follow are too
  // few.
  const Case cases[] = {
      {"a single jolt never fires", {{false, 10}, {true, 1}, {false, 60}}, 0},
      {"0.5 s of shaking fires once, further shaking does nothing",
       {{true, 40}, {false, 20}, {true, 120}},
       1},
      // Settling back to upright after a shake is itself one rising frame.
      {"a calm gap under 0.2 s keeps the count", {{true, 20}, {false, 8}, {true, 12}}, 1},
      {"a calm gap over 0.2 s starts again", {{true, 20}, {false, 16}, {true, 12}}, 0},
  };
  // The vibration is switched on because each case also looks for the log line it leaves.
  VibratorManager::vibratorEnable = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Fixture("sensors");
    // Without this a line logged by an earlier case would still be found in one that must not
    // fire.
    Log::ClearHistory();
    int fires = 0;
    Get<OnMobileShakeBehaviour>("Shake")->onShake.AddListener([&] { ++fires; });
    for (auto [shaking, n] : c.frames) {
      // Feeds shaking for just the frames run next. A calm stretch feeds nothing and lets the
      // frames pass.
      if (shaking) Input::Shake(n / 60.f);
      Frames(n);
    }
    EXPECT_EQ(fires, c.fires);
    EXPECT_EQ(Log::HasLine("[VibratorManager]:Trigger4"), c.fires > 0);
  }
}

TEST_F(Triggers, ShakeWithoutOnceFiresAfterEachFurtherHalfSecond) {
  Fixture("sensors");
  auto* s = Get<OnMobileShakeBehaviour>("Shake");
  s->once = false;
  int fires = 0;
  s->onShake.AddListener([&] { ++fires; });
  // The count starts again after each event. 95 frames hold three rounds of 31 with two to spare,
  // and a fourth event would need 124.
  Input::Shake(95 / 60.f);
  Frames(100);
  EXPECT_EQ(fires, 3);  // 31 shaking frames are more than 0.5 s: fires at 31, 62 and 93
}

TEST_F(Triggers, AccelerationComparesEachActiveAxis) {
  using C = AccelerationBehaviour::CompType;
  struct Case {
    C type;
    float target, reading;
    bool pass;
  };
  // Equals allows some distance: 0.05 off passes and 0.2 off fails, as a sensor seldom gives the
  // exact value. Greater and Less both accept the target itself.
  const Case cases[] = {
      {C::Equals, 0.5f, 0.45f, true}, {C::Equals, 0.5f, 0.55f, true},
      {C::Equals, 0.5f, 0.3f, false}, {C::Equals, 0.5f, 0.7f, false},
      {C::Greater, 0.5f, 0.5f, true}, {C::Greater, 0.5f, 0.49f, false},
      {C::Less, 0.5f, 0.5f, true},    {C::Less, 0.5f, 0.51f, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << int(c.type) << " " << c.reading);
    Fixture("sensors");
    auto* a = Get<AccelerationBehaviour>("Tilt");
    a->activeX = true;
    a->xCompareType = c.type;
    a->targetX = c.target;
    int fires = 0;
    a->accelerateEvent.AddListener([&] { ++fires; });
    // The device's resting reading is kept on Y, which is not active here and so has no say in the
    // result.
    Input::SetTilt({c.reading, -1, 0});
    Frames(5);
    EXPECT_EQ(fires, c.pass ? 1 : 0);  // once (the default) silences it after the first
    // The event is silenced by switching off the axis that passed; a failed comparison leaves it
    // on to be tried again.
    EXPECT_EQ(a->activeX, !c.pass);
  }
}

TEST_F(Triggers, AccelerationLastActiveAxisDecidesAndOnceOffRepeats) {
  Fixture("sensors");
  auto* a = Get<AccelerationBehaviour>("Tilt");
  a->once = false;
  a->activeX = a->activeY = true;
  // The axes are joined neither by "and" nor by "or": each active one overwrites the result of the
  // one before, in the order X, Y. The two halves of the test swap which axis passes to show this.
  a->targetX = 0.5f;  // X fails...
  a->targetY = -1;    // ...Y passes and decides
  int fires = 0;
  a->accelerateEvent.AddListener([&] { ++fires; });
  Input::SetTilt({0, -1, 0});
  Frames(4);
  EXPECT_EQ(fires, 4);
  a->targetX = 0;  // now X passes...
  a->targetY = 0;  // ...and Y, the last, fails
  // The count stays at 4 although X now matches its target.
  Frames(2);
  EXPECT_EQ(fires, 4);
}

//-----------------------------------------------------------------------------
// Trigger volumes and the tag filter
//-----------------------------------------------------------------------------
TEST_F(Triggers, TriggerVolumesFireOnEveryMatchingEntryOnly) {
  struct Case {
    const char* tagField;
    const char* bodyTag;
    bool fires;
  };
  // The body's tag must equal the field's name, except that Null takes a body with whatever tag,
  // the untagged one included.
  const Case cases[] = {{"TAG2", "TAG1", false},
                        {"TAG2", "TAG2", true},
                        {"Null", "Untagged", true},
                        {"TAG4", "Untagged", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.tagField << " / " << c.bodyTag);
    // Both kinds of trigger sit on one object and get their tag from the scene text, so reading
    // the attribute is covered as well as the comparison.
    LoadText(std::string("<Scene><Object name=\"Goal\"><OnTriggerBehaviour _tag=\"") + c.tagField +
             "\"/><On2DTriggerBehaviour _tag=\"" + c.tagField +
             "\"/></Object><Object name=\"Body\"/></Scene>");
    SceneObject* body = Find("Body");
    body->SetTag(c.bodyTag);
    auto* t3 = Get<OnTriggerBehaviour>("Goal");
    auto* t2 = Get<On2DTriggerBehaviour>("Goal");
    Record(t3->clickEvent, "3d");
    Record(t2->onTrigegrEvent, "2d");
    // As the physics step delivers them: every component of the object that handles it.
    for (const auto& comp : Find("Goal")->Components()) {
      // Handlers are picked by the interface they implement, not by their class. Of enter, exit
      // and enter again only the two entries may fire.
      if (auto* h = dynamic_cast<ITriggerHandler*>(comp.get())) {
        h->OnTriggerEnter(*body);
        h->OnTriggerExit(*body);
        h->OnTriggerEnter(*body);
      }
      if (auto* h = dynamic_cast<ITrigger2DHandler*>(comp.get())) {
        h->OnTriggerEnter2D(*body);
        h->OnTriggerExit2D(*body);
      }
    }
    // The order follows the components on the object: the 3D trigger with its two entries first,
    // then the 2D one with its single entry.
    EXPECT_EQ(Fired(), c.fires ? "3d,3d,2d" : "");
    fired.clear();
    t3->InvokeClickEvent();
    t2->InvokeClickEvent();
    EXPECT_EQ(Fired(), "3d,2d");  // the bindable calls ignore the filter
    fired.clear();
  }
}

// Tries the filter on a bare object, with no scene or input behind it, so a failure here points at
// the comparison itself and not at the trigger components that use it.
TEST(TagFilter, AcceptsByTagName) {
  SceneObject tagged("Body");
  tagged.SetTag("TAG2");
  EXPECT_TRUE(TagAccepts(TAG::Null, tagged));
  EXPECT_TRUE(TagAccepts(TAG::TAG2, tagged));
  EXPECT_FALSE(TagAccepts(TAG::TAG1, tagged));
  // An object without a tag of its own passes Null but no named tag.
  tagged.SetTag("Untagged");
  EXPECT_TRUE(TagAccepts(TAG::Null, tagged));
  EXPECT_FALSE(TagAccepts(TAG::TAG2, tagged));
}

}  // namespace
}  // namespace brimble::testing
