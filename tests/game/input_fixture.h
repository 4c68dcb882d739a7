// A game world for the input triggers' and drags' tests: tiny scene files from
// tests/fixtures/toolkit, a 1080 x 1920 screen (one pixel is one UI unit, the middle is the world
// origin) and the player's input fed through the real path: fingers, the wheel and the
// accelerometer, then whole frames.
#pragma once
#include <string>
#include <vector>

#include "engine/platform/Device.h"
#include "engine/ui/UiRect.h"
#include "game/framework/TestOutSide.h"
#include "tests/game/test_framework_fixture.h"
#include "tests/read_all.h"

namespace brimble::testing {

class InputWorld : public GameWorld {
 protected:
  std::vector<std::string> fired;  // names of the lists that ran, in order

  void SetUp() override {
    GameWorld::SetUp();
    Device::SetScreenSize(1080, 1920);
    Input::multiTouchEnabled = true;
    GameController::gaming = true;
    TestOutSide::min = {0, 0};
    TestOutSide::max = {0, 0};
  }
  void TearDown() override {
    TestOutSide::min = {0, 0};
    TestOutSide::max = {0, 0};
    GameWorld::TearDown();
  }

  // Loads tests/fixtures/toolkit/<name>.xml as the running scene and runs its first frame.
  void Fixture(const std::string& name) {
    const std::string file = std::string(BRIMBLE_FIXTURES_DIR) + "/toolkit/" + name + ".xml";
    const std::string xml = brimble::test::ReadAll(file);
    ASSERT_FALSE(xml.empty()) << "no fixture " << file;
    // A new scene, a new player: no finger is still held from a case before.
    Input::Reset();
    EventSystem::Reset();
    Input::multiTouchEnabled = true;
    LoadText(xml, name + ".xml");
    Frames(1);
  }

  template <class T>
  T* Get(const std::string& path) {
    SceneObject* o = Find(path);
    EXPECT_NE(o, nullptr) << "no active object " << path;
    T* c = o ? o->GetComponent<T>() : nullptr;
    EXPECT_NE(c, nullptr) << path << " has no such component";
    return c;
  }
  // Records every run of `list` under `name`.
  template <class L>
  void Record(L& list, const std::string& name) {
    list.AddListener([this, name] { fired.push_back(name); });
  }
  std::string Fired() const {
    std::string s;
    for (const auto& f : fired) s += (s.empty() ? "" : ",") + f;
    return s;
  }

  // The middle of an object's drawn rectangle on screen, pixels.
  static Vec2 Centre(const std::string& path) {
    SceneObject* o = Find(path);
    return o ? EventSystem::ScreenRectOf(*o).Center() : Vec2{-1, -1};
  }
  // One frame each, as the platform would feed them.
  static void Down(Vec2 px, int finger = 0) {
    Input::FeedPointer(finger, px, true);
    Frames(1);
  }
  static void MoveTo(Vec2 px, int finger = 0) {
    Input::FeedPointerMove(finger, px);
    Frames(1);
  }
  static void Up(Vec2 px, int finger = 0) {
    Input::FeedPointer(finger, px, false);
    Frames(1);
  }
  static Vec2 WorldOf(const std::string& path) {
    SceneObject* o = Find(path);
    return o ? o->WorldPosition().xy() : Vec2{1e9f, 1e9f};
  }
  static Vec2 Anchored(const std::string& path) {
    SceneObject* o = Find(path);
    UiRect* r = o ? o->GetComponent<UiRect>() : nullptr;
    return r ? r->AnchoredPosition() : Vec2{1e9f, 1e9f};
  }
};

}  // namespace brimble::testing
