// Desktop tilt keys: which way each arrow turns the device, how far, and the swing back.
#include <gtest/gtest.h>

#include "engine/input/DesktopTilt.h"

namespace brimble {
namespace {

// Drives DesktopTilt with key states and time steps through Update, then reads back the gravity
// vector or the roll angle. Both axes turn at 120 degrees a second, so 0.25 s gives 30; left rolls
// positive and right negative. Angle and hold time carry over from one Update to the next, so each
// case and test starts from a new, upright object.
TEST(DesktopTiltTest, HeldKeysTurnTheDeviceThatWay) {
  const struct {
    const char* what;
    bool left, right, up, down;
    float seconds;
    Vec3 expect;
  } cases[] = {
      {"nothing held stays upright", false, false, false, false, 1.f, {0, -1, 0}},
      {"left 30 degrees", true, false, false, false, 0.25f, {-0.5f, -0.8660254f, 0}},
      {"right 90 degrees", false, true, false, false, 0.75f, {1, 0, 0}},
      {"right held a moment past the side rests on its side", false, true, false, false, 1.5f,
       {1, 0, 0}},
      {"right held long is upside down", false, true, false, false, 5.f, {0, 1, 0}},
      {"up lies it face up", false, false, true, false, 5.f, {0, 0, -1}},
      {"down tips it face down", false, false, false, true, 0.75f, {0, 0, 1}},
      {"opposite keys cancel", true, true, false, false, 1.f, {0, -1, 0}},
      {"left and up together", true, false, true, false, 0.5f, {-0.4330127f, -0.25f, -0.8660254f}},
  };
  for (const auto& c : cases) {
    DesktopTilt t;
    // The slack of 1e-4 keeps float rounding from adding a frame: 0.25 s ends after 15 frames,
    // since 15/60 is not below 0.2499.
    for (int f = 0; f < 600 && f * (1.f / 60) < c.seconds - 1e-4f; ++f)
      t.Update(1.f / 60, c.left, c.right, c.up, c.down);
    const Vec3 g = t.Gravity();
    EXPECT_NEAR(g.x, c.expect.x, 1e-3f) << c.what;
    EXPECT_NEAR(g.y, c.expect.y, 1e-3f) << c.what;
    EXPECT_NEAR(g.z, c.expect.z, 1e-3f) << c.what;
    EXPECT_NEAR(g.Length(), 1.f, 1e-4f) << c.what;
  }
}

TEST(DesktopTiltTest, AHeldRollRestsOnTheSideOncePerHold) {
  DesktopTilt t;
  for (int f = 0; f < 45; ++f) t.Update(1.f / 60, false, true, false, false);  // 0.75 s: 90
  EXPECT_FLOAT_EQ(t.Roll(), -90.f);
  for (int f = 0; f < 54; ++f) t.Update(1.f / 60, false, true, false, false);  // 0.9 s more
  EXPECT_FLOAT_EQ(t.Roll(), -90.f) << "still resting on its side";
  for (int f = 0; f < 30; ++f) t.Update(1.f / 60, false, true, false, false);
  EXPECT_LT(t.Roll(), -90.f) << "held on, it turns on toward upside down";
  // Two seconds are enough for a straight swing back, which takes 1.25 s even from 150 degrees. A
  // second rest as long as the first would stretch it to 2.15 s and fail the check.
  for (int f = 0; f < 120; ++f) t.Update(1.f / 60, false, false, false, false);
  EXPECT_TRUE(t.Upright()) << "let go, it swings back without resting";
}

TEST(DesktopTiltTest, LettingGoSwingsBackUprightAtTheSameRate) {
  DesktopTilt t;
  t.Update(0.5f, true, false, false, false);  // 60 degrees left
  EXPECT_FLOAT_EQ(t.Roll(), 60.f);
  t.Update(0.25f, false, false, false, false);
  EXPECT_FLOAT_EQ(t.Roll(), 30.f);
  EXPECT_FALSE(t.Upright());
  t.Update(1.f, false, false, false, false);  // does not overshoot to the right
  EXPECT_TRUE(t.Upright());
  EXPECT_EQ(t.Gravity(), (Vec3{-0.f, -1, -0.f}));
}

}  // namespace
}  // namespace brimble
