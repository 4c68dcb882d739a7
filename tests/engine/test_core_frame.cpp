// The frame as one call: input fed before it is its input, and the engine's systems go back to a
// fresh start together.
#include <gtest/gtest.h>

#include <string>

#include "core_probe.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/files/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/plugins/DesktopAdNetwork.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiLayout.h"
#include "ui_test_scene.h"

namespace brimble {
namespace {

using test::LoadUi;
using test::UiSceneXml;

constexpr const char* kButton =
    "<Object name=\"Btn\" rect=\"pos=0,0 size=400,200\"><Image/><Button/></Object>";
constexpr Vec2 kCentre{540, 960};

class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override { Engine::Get().Reset(); }
  void TearDown() override { Engine::Get().Reset(); }
};

TEST_F(FrameTest, InputFedBeforeAFrameIsReadInsideThatFrameOnly) {
  SceneObject* o = Scene::Get().CreateObject("Reader");
  auto* p = static_cast<test::Probe*>(o->AddComponent(std::make_unique<test::Probe>()));
  std::string seen;
  p->onUpdate = [&](test::Probe&) {
    seen += Input::GetMouseButtonDown(0) ? 'D' : Input::GetMouseButton(0) ? 'h' : '.';
    seen += Input::GetKeyDown(Key::S) ? 'S' : '_';
  };
  Input::FeedPointer(0, {10, 10}, true);
  Input::FeedKey(Key::S, true);
  Scene::Get().Frame(1.f / 60);
  Scene::Get().Frame(1.f / 60);
  Input::FeedPointer(0, {10, 10}, false);
  Scene::Get().Frame(1.f / 60);
  EXPECT_EQ(seen, "DSh_._");
}

TEST_F(FrameTest, ResetLeavesNothingOfTheRunBefore) {
  LoadUi(UiSceneXml(kButton));
  int clicks = 0;
  auto* button = test::Obj("Btn")->GetComponent<Button>();
  button->onClick.AddListener([&] { ++clicks; });
  // State in every system: a finger held on the button, a key waiting for the next frame, a
  // running tween, a slowed clock, a changed ad network and a line in the log history.
  test::Press(kCentre);
  Input::FeedKey(Key::A, true);
  TweenHandle tween = Tween::Float(button, 0, 1, 10, [](float) {});
  test::Step();
  Time::timeScale = 0.5f;
  DesktopAdNetwork::SetVideoSeconds(30);
  Log::Line("before the reset");
  ASSERT_TRUE(Input::GetMouseButton(0));
  ASSERT_TRUE(tween.IsActive());

  Engine::Get().Reset();

  EXPECT_TRUE(Scene::Get().Roots().empty());
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::HasPending());
  EXPECT_FALSE(tween.IsActive());
  EXPECT_EQ(Tween::ActiveCount(), 0);
  EXPECT_EQ(Time::frameCount, 0);
  EXPECT_EQ(Time::timeScale, 1.f);
  EXPECT_EQ(DesktopAdNetwork::VideoSeconds(), 5.f);
  EXPECT_TRUE(Log::History().empty());

  // The records are reused, but a handle from before never reaches the tween now in its place.
  TweenHandle next = Tween::Float(nullptr, 0, 1, 10, [](float) {});
  tween.Kill();
  EXPECT_TRUE(next.IsActive());

  // The finger held before the reset does not click the new scene's button when it lifts.
  LoadUi(UiSceneXml(kButton));
  int newClicks = 0;
  test::Obj("Btn")->GetComponent<Button>()->onClick.AddListener([&] { ++newClicks; });
  test::Lift(kCentre);
  test::Step();
  EXPECT_EQ(newClicks, 0);
  EXPECT_EQ(clicks, 0);
  // And the routing works from scratch.
  test::Tap(kCentre);
  EXPECT_EQ(newClicks, 1);
}

TEST_F(FrameTest, AFrameWithoutAWindowLaysTheUiOutOnce) {
  LoadUi(UiSceneXml(kButton));
  test::Step();
  const long long before = UiLayoutPasses();
  for (int i = 0; i < 5; ++i) test::Step();
  EXPECT_EQ(UiLayoutPasses() - before, 5);
}

}  // namespace
}  // namespace brimble
