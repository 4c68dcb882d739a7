// The pinch recogniser: sign and size of its steps, the object it listens over, the wheel, and
// listeners that go away with their owners.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/files/SceneFile.h"
#include "engine/input/Input.h"
#include "engine/input/PinchGesture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

namespace brimble {
namespace {

// A 1080 x 1920 screen with a 400 x 400 box in the middle: x 340..740, y 760..1160 in pixels.
constexpr const char* kScene = R"(<Scene>
  <Object name="[UI]">
    <Canvas/>
    <Object name="Box" rect="pos=0,0 size=400,400">
      <Image/>
      <PinchGesture/>
    </Object>
    <Object name="Free" rect="pos=0,-700 size=100,100">
      <PinchGesture overObjectOnly="false"/>
    </Object>
  </Object>
</Scene>)";

class PinchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Get().Reset();
    Input::multiTouchEnabled = true;
    Canvas::SetScreenSize(1080, 1920);
    SceneFile::Roots roots;
    std::string error;
    ASSERT_TRUE(SceneFile::Parse(kScene, "pinch.xml", roots, error)) << error;
    Scene::Get().LoadScene(std::move(roots));
    box_ = Scene::Get().Find("Box")->GetComponent<PinchGesture>();
    free_ = Scene::Get().Find("Free")->GetComponent<PinchGesture>();
    ASSERT_TRUE(box_ && free_);
    box_->AddPinchListener([this](float s) { boxSteps_.push_back(s); });
    free_->AddPinchListener([this](float s) { freeSteps_.push_back(s); });
  }
  void TearDown() override { Engine::Get().Reset(); }
  void Frame() { Scene::Get().Frame(1.f / 60); }
  static float Sum(const std::vector<float>& v) {
    float s = 0;
    for (float x : v) s += x;
    return s;
  }

  PinchGesture* box_ = nullptr;
  PinchGesture* free_ = nullptr;
  std::vector<float> boxSteps_, freeSteps_;
};

TEST_F(PinchTest, SpreadingIsPositiveClosingNegativeInPixels) {
  // Fingers 100 px apart, horizontally, inside the box.
  Input::FeedPointer(0, {490, 960}, true);
  Input::FeedPointer(1, {590, 960}, true);
  Frame();
  EXPECT_TRUE(box_->Pinching());
  EXPECT_TRUE(boxSteps_.empty());  // the first frame only sets the reference distance

  Input::FeedPointerMove(0, {470, 960});
  Input::FeedPointerMove(1, {610, 960});  // 140 apart: +40
  Frame();
  ASSERT_EQ(boxSteps_.size(), 1u);
  EXPECT_FLOAT_EQ(boxSteps_[0], 40);

  Frame();  // no movement: no step
  EXPECT_EQ(boxSteps_.size(), 1u);

  Input::FeedPointerMove(1, {500, 960});  // 30 apart: -110, and fingers may leave the box
  Input::FeedPointerMove(0, {470, 700});
  Frame();
  ASSERT_EQ(boxSteps_.size(), 2u);
  EXPECT_NEAR(boxSteps_[1], std::sqrt(30.f * 30 + 260.f * 260) - 140, 1e-3);

  Input::FeedPointer(1, {500, 960}, false);
  Frame();
  EXPECT_FALSE(box_->Pinching());
  // The recogniser without the object test saw the same pinch.
  EXPECT_FLOAT_EQ(Sum(freeSteps_), Sum(boxSteps_));
}

TEST_F(PinchTest, APinchStartedOffTheObjectIsNotItsPinch) {
  Input::FeedPointer(0, {100, 100}, true);  // outside the box
  Input::FeedPointer(1, {500, 960}, true);
  Frame();
  Input::FeedPointerMove(0, {450, 960});  // both inside now: still not a pinch of the box
  Frame();
  Input::FeedPointerMove(0, {400, 960});
  Frame();
  EXPECT_TRUE(boxSteps_.empty());
  EXPECT_FALSE(freeSteps_.empty());
}

TEST_F(PinchTest, LiftingOneFingerAndPuttingItBackStartsAFreshPinch) {
  Input::FeedPointer(0, {490, 960}, true);
  Input::FeedPointer(1, {590, 960}, true);
  Frame();
  Input::FeedPointer(1, {590, 960}, false);
  Frame();
  Input::FeedPointer(1, {700, 960}, true);  // 210 apart now: no jump of +110
  Frame();
  EXPECT_TRUE(boxSteps_.empty());
  Input::FeedPointerMove(1, {710, 960});
  Frame();
  ASSERT_EQ(boxSteps_.size(), 1u);
  EXPECT_FLOAT_EQ(boxSteps_[0], 10);
}

TEST_F(PinchTest, OneFingerNeverPinches) {
  Input::FeedPointer(0, {490, 960}, true);
  Frame();
  Input::FeedPointerMove(0, {700, 960});
  Frame();
  EXPECT_TRUE(boxSteps_.empty());
  EXPECT_TRUE(freeSteps_.empty());
}

TEST_F(PinchTest, WheelOverTheObjectPinchesByAFixedStep) {
  Input::FeedWheel({540, 960}, 1);
  Frame();
  ASSERT_EQ(boxSteps_.size(), 1u);
  EXPECT_FLOAT_EQ(boxSteps_[0], PinchGesture::kWheelStepPixels);
  Input::FeedWheel({540, 960}, -2);
  Frame();
  ASSERT_EQ(boxSteps_.size(), 2u);
  EXPECT_FLOAT_EQ(boxSteps_[1], -2 * PinchGesture::kWheelStepPixels);
  Input::FeedWheel({50, 50}, 1);  // off the box
  Frame();
  EXPECT_EQ(boxSteps_.size(), 2u);
  EXPECT_EQ(freeSteps_.size(), 3u);
}

TEST_F(PinchTest, ListenersGoWithTheirOwnerAndOnRemoval) {
  SceneObject* other = Scene::Get().CreateObject("Listener");
  auto* owner = other->AddComponent<Canvas>();  // any component will do as an owner
  int owned = 0, removed = 0;
  box_->AddPinchListener([&](float) { ++owned; }, owner);
  const auto id = box_->AddPinchListener([&](float) { ++removed; });
  box_->RemovePinchListener(id);
  Input::FeedWheel({540, 960}, 1);
  Frame();
  EXPECT_EQ(owned, 1);
  Scene::Get().Destroy(other);
  Input::FeedWheel({540, 960}, 1);
  Frame();
  Input::FeedWheel({540, 960}, 1);
  Frame();
  EXPECT_EQ(owned, 1);
  EXPECT_EQ(removed, 0);
  EXPECT_EQ(boxSteps_.size(), 3u);
}

TEST_F(PinchTest, ADisabledRecogniserReportsNothing) {
  box_->SetEnabled(false);
  Input::FeedWheel({540, 960}, 1);
  Frame();
  EXPECT_TRUE(boxSteps_.empty());
  box_->SetEnabled(true);
  Input::FeedWheel({540, 960}, 1);
  Frame();
  EXPECT_EQ(boxSteps_.size(), 1u);
}

}  // namespace
}  // namespace brimble
