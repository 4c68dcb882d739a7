// Input: how fed events become frames of state and edges, fingers, keys, text, wheel and tilt.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace brimble {
namespace {

// Feeds raw events to Input and checks the state that scripts would read. Feed calls queue events,
// and BeginFrame turns them into one frame's held state, edges, touches, text and wheel. When a
// second edge of the same button comes up, it and the events after it wait for the next
// BeginFrame, so a fast click is not lost. Input is static state, reset around each test. Time is
// reset as well, because a shake lasts for a span of game time.
class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Input::Reset();
    Time::Reset();
  }
  void TearDown() override { Input::Reset(); }
};

// Mouse0 fills this by position, so the order of the fields must match the order of its three
// queries.
struct ButtonFrame {
  bool held, down, up;
};

// Reading does not use up an edge: the tests call this several times within one frame and expect
// the same answer.
ButtonFrame Mouse0() {
  return {Input::GetMouseButton(0), Input::GetMouseButtonDown(0), Input::GetMouseButtonUp(0)};
}

TEST_F(InputTest, PressAndReleaseBeforeOneFrameIsAClickOverTwoFrames) {
  Input::FeedPointer(0, {100, 200}, true);
  Input::FeedPointer(0, {100, 200}, false);
  // This frame takes the press and stops before the release, which stays pending. The second
  // BeginFrame delivers it, and the third shows that the release edge has gone.
  Input::BeginFrame();
  EXPECT_TRUE(Mouse0().held);
  EXPECT_TRUE(Mouse0().down);
  EXPECT_FALSE(Mouse0().up);
  EXPECT_TRUE(Input::HasPending());
  Input::BeginFrame();
  EXPECT_FALSE(Mouse0().held);
  EXPECT_FALSE(Mouse0().down);
  EXPECT_TRUE(Mouse0().up);
  EXPECT_FALSE(Input::HasPending());
  Input::BeginFrame();
  EXPECT_FALSE(Mouse0().held || Mouse0().down || Mouse0().up);
}

TEST_F(InputTest, TwoQuickClicksBeforeOneFrameGiveTwoPressesOverFourFrames) {
  for (int i = 0; i < 2; ++i) {
    Input::FeedPointer(0, {10, 10}, true);
    Input::FeedPointer(0, {10, 10}, false);
  }
  std::string seen;
  // Four queued edges need four frames, one each. The fifth frame must be empty, which gives the
  // final dot.
  for (int f = 0; f < 5; ++f) {
    Input::BeginFrame();
    seen += Input::GetMouseButtonDown(0) ? 'D' : Input::GetMouseButtonUp(0) ? 'U' : '.';
  }
  EXPECT_EQ(seen, "DUDU.");
}

TEST_F(InputTest, EdgesLastExactlyOneFrameWhileHeldStaysHeld) {
  Input::FeedKey(Key::P, true);
  Input::BeginFrame();
  EXPECT_TRUE(Input::GetKeyDown(Key::P));
  EXPECT_TRUE(Input::GetKey(Key::P));
  for (int f = 0; f < 3; ++f) {
    // The key is already held, so this event changes nothing, and the down edge from the first
    // frame must not come back.
    Input::FeedKey(Key::P, true);  // keyboard repeat: not a new press
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetKeyDown(Key::P));
    EXPECT_TRUE(Input::GetKey(Key::P));
  }
  Input::FeedKey(Key::P, false);
  Input::BeginFrame();
  EXPECT_TRUE(Input::GetKeyUp(Key::P));
  EXPECT_FALSE(Input::GetKey(Key::P));
  Input::BeginFrame();
  EXPECT_FALSE(Input::GetKeyUp(Key::P));
  EXPECT_FALSE(Input::GetKey(Key::Q));
}

TEST_F(InputTest, EventsAfterADeferredEdgeKeepTheirOrder) {
  // The move after the release belongs to the frame of the release, not to the held frame.
  Input::FeedPointer(0, {0, 0}, true);
  Input::FeedPointer(0, {0, 0}, false);
  Input::FeedPointerMove(0, {50, 60});
  Input::FeedKey(Key::A, true);
  // The release cannot share a frame with its press, so the queue stops there. The move and the
  // key press behind it wait too, although neither conflicts with anything.
  Input::BeginFrame();
  EXPECT_EQ(Input::MousePosition(), (Vec2{0, 0}));
  EXPECT_FALSE(Input::GetKey(Key::A));
  Input::BeginFrame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::MousePosition(), (Vec2{50, 60}));
  EXPECT_TRUE(Input::GetKeyDown(Key::A));
}

TEST_F(InputTest, MouseIsFingerZeroWithPhasesAndDeltas) {
  Input::FeedPointerMove(0, {5, 5});  // hovering: no touch
  Input::BeginFrame();
  EXPECT_EQ(Input::TouchCount(), 0);
  EXPECT_EQ(Input::MousePosition(), (Vec2{5, 5}));

  Input::FeedPointer(0, {10, 20}, true);
  // Press and move fall in one frame. The touch is still Began and reports the latest position,
  // but its delta is zero because there is no earlier frame to compare with.
  Input::FeedPointerMove(0, {12, 20});
  Input::BeginFrame();
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_EQ(Input::GetTouch(0).phase, Touch::Phase::Began);
  EXPECT_EQ(Input::GetTouch(0).position, (Vec2{12, 20}));
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vec2{}));

  Input::FeedPointerMove(0, {20, 25});
  Input::BeginFrame();
  EXPECT_EQ(Input::GetTouch(0).phase, Touch::Phase::Moved);
  // The delta runs from the previous frame's position: (20,25) less (12,20) is (8,5).
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vec2{8, 5}));

  // A frame without events still updates the touch: it turns Stationary and its delta goes back to
  // zero.
  Input::BeginFrame();
  EXPECT_EQ(Input::GetTouch(0).phase, Touch::Phase::Stationary);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vec2{}));

  // The release also carries a position. The touch stays in the list for one more frame as Ended,
  // at that point, and then disappears while the mouse position remains.
  Input::FeedPointer(0, {30, 25}, false);
  Input::BeginFrame();
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, Touch::Phase::Ended);
  EXPECT_EQ(Input::GetTouch(0).position, (Vec2{30, 25}));
  Input::BeginFrame();
  EXPECT_EQ(Input::TouchCount(), 0);
  EXPECT_EQ(Input::MousePosition(), (Vec2{30, 25}));
}

TEST_F(InputTest, SecondFingerNeedsMultiTouch) {
  Input::FeedPointer(0, {100, 100}, true);
  // Multi-touch is still off, so this finger is ignored. Enabling it later does not bring the
  // finger back, which is why finger 2 is used below.
  Input::FeedPointer(1, {300, 300}, true);
  Input::BeginFrame();
  EXPECT_EQ(Input::TouchCount(), 1);

  Input::multiTouchEnabled = true;
  Input::FeedPointer(2, {300, 300}, true);
  Input::FeedPointerMove(2, {310, 300});
  Input::BeginFrame();
  ASSERT_EQ(Input::TouchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  // GetTouch takes an index in the list, not a finger id: index 1 holds finger 2.
  EXPECT_EQ(Input::GetTouch(1).fingerId, 2);
  EXPECT_EQ(Input::GetTouch(1).phase, Touch::Phase::Began);
  // Only finger 0 moves the primary pointer and the mouse button.
  EXPECT_EQ(Input::MousePosition(), (Vec2{100, 100}));
  // Finger 0 went down in an earlier frame, and the press of finger 2 must not raise a new edge on
  // the mouse button.
  EXPECT_FALSE(Input::GetMouseButtonDown(0));

  Input::FeedPointer(2, {320, 300}, false);
  Input::BeginFrame();
  EXPECT_EQ(Input::GetTouch(1).phase, Touch::Phase::Ended);
  // Lifting finger 2 leaves the button held, since finger 0 is still down.
  EXPECT_TRUE(Input::GetMouseButton(0));
  Input::BeginFrame();
  EXPECT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(5).fingerId, 0);  // out of range: a default touch
}

TEST_F(InputTest, OtherMouseButtonsAreNoFingers) {
  Input::FeedMouseButton(2, {40, 40}, true);
  Input::BeginFrame();
  EXPECT_TRUE(Input::GetMouseButtonDown(2));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::TouchCount(), 0);
  // A button number that was not fed reads as not held.
  EXPECT_FALSE(Input::GetMouseButton(7));
}

TEST_F(InputTest, TextAndWheelBelongToOneFrame) {
  Input::FeedText("4");
  Input::FeedText("2");
  Input::FeedText("钥");
  Input::FeedWheel({200, 300}, 1);
  Input::FeedWheel({210, 300}, 2);
  // Texts are joined in the order fed, including a character of several bytes. Wheel steps add up,
  // 1 + 2 = 3, and the position is that of the last step. The next frame starts from empty text
  // and zero.
  Input::BeginFrame();
  EXPECT_EQ(Input::TypedText(), "42钥");
  EXPECT_FLOAT_EQ(Input::WheelDelta(), 3);
  EXPECT_EQ(Input::WheelPosition(), (Vec2{210, 300}));
  Input::BeginFrame();
  EXPECT_EQ(Input::TypedText(), "");
  EXPECT_FLOAT_EQ(Input::WheelDelta(), 0);
}

TEST_F(InputTest, KeyNamesTable) {
  // Letter case is ignored, and some keys have a second name: "esc" for Escape and "Enter" for
  // Return.
  const struct {
    const char* name;
    Key key;
  } cases[] = {{"P", Key::P},
               {"p", Key::P},
               {"Escape", Key::Escape},
               {"esc", Key::Escape},
               {"F11", Key::F11},
               {"F1", Key::F1},
               {"Left", Key::Left},
               {"Return", Key::Return},
               {"Enter", Key::Return},
               {"Space", Key::Space},
               {"0", Key::Num0},
               {"9", Key::Num9},
               {"Backspace", Key::Backspace},
               {"Down", Key::Down}};
  for (const auto& c : cases) {
    Key k = Key::None;
    EXPECT_TRUE(KeyFromName(c.name, k)) << c.name;
    EXPECT_EQ(k, c.key) << c.name;
  }
  for (const char* bad : {"", "F13", "LeftArrow", "PP", "None", "Count"}) {
    // Z is a marker that shows a failed lookup leaves the output alone. "None" and "Count" are
    // enumerators but must not be accepted as key names.
    Key k = Key::Z;
    EXPECT_FALSE(KeyFromName(bad, k)) << bad;
    EXPECT_EQ(k, Key::Z) << bad;
  }
  // Every key's own name reads back as that key.
  for (int i = 1; i < static_cast<int>(Key::Count); ++i) {
    Key k = Key::None;
    ASSERT_TRUE(KeyFromName(KeyName(static_cast<Key>(i)), k)) << i;
    EXPECT_EQ(static_cast<int>(k), i);
  }
}

TEST_F(InputTest, TiltDefaultsUprightAndScriptsOverrideTheDevice) {
  EXPECT_EQ(Input::Acceleration(), (Vec3{0, -1, 0}));
  Input::SetDeviceTilt({0.5f, -0.8f, 0});
  EXPECT_EQ(Input::Acceleration(), (Vec3{0.5f, -0.8f, 0}));
  Input::SetTilt({0, 0, -1});
  // The device value is still stored while the script's value hides it. ClearTilt therefore
  // uncovers 0.9, not the 0.5 from before.
  Input::SetDeviceTilt({0.9f, 0, 0});
  EXPECT_EQ(Input::Acceleration(), (Vec3{0, 0, -1}));
  Input::ClearTilt();
  EXPECT_EQ(Input::Acceleration(), (Vec3{0.9f, 0, 0}));
}

TEST_F(InputTest, ShakeRisesSharplyEveryFrameForItsGameTime) {
  Input::Shake(0.5f);
  // Taken before the first shaking frame, so that the very first jump is measured as well.
  Vec3 last = Input::Acceleration();
  int shakingFrames = 0;
  for (int f = 0; f < 60; ++f) {
    Input::BeginFrame();
    const Vec3 a = Input::Acceleration();
    if (Input::Shaking()) {
      ++shakingFrames;
      const Vec3 d = a - last;
      // The difference is signed: some axis must rise by more than 0.8 since the last frame, and a
      // fall of that size does not count.
      EXPECT_TRUE(d.x > 0.8f || d.y > 0.8f || d.z > 0.8f) << "frame " << f;
    }
    last = a;
    Time::time += 1.0 / 60;  // what Scene::Frame does with game time
  }
  // 0.5 s at 60 frames a second is 30 frames. After that the reading is upright again, as no tilt
  // was set.
  EXPECT_EQ(shakingFrames, 30);
  EXPECT_EQ(Input::Acceleration(), (Vec3{0, -1, 0}));

  // Paused game time keeps the shake going.
  Input::Shake(0.1f);
  // Time::time is not advanced in this loop. Twenty frames would be about 0.33 s, well past the
  // 0.1 s asked for, so a shake timed by frames would have ended.
  for (int f = 0; f < 20; ++f) Input::BeginFrame();
  EXPECT_TRUE(Input::Shaking());
}

}  // namespace
}  // namespace brimble
