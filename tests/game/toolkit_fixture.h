// A clean game world for the level toolkit's tests: tiny scenes from inline XML with a UI camera,
// a canvas, the panel registry and a mark pool of one tick and one cross, frames of a chosen
// length, and the components looked up by path.
#pragma once
#include <cmath>
#include <string>

#include "engine/platform/plugins/Haptics.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "game/framework/UIManager.h"
#include "tests/game/test_framework_fixture.h"

namespace brimble::testing {

// Positions that went through the UI/world conversion carry float noise.
inline ::testing::AssertionResult Near(Vec3 a, Vec3 b, float eps = 0.01f) {
  if (std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not ("
                                       << b.x << ", " << b.y << ", " << b.z << ")";
}
inline ::testing::AssertionResult Near(Vec2 a, Vec2 b, float eps = 0.01f) {
  return Near(Vec3(a), Vec3(b), eps);
}

class ToolkitWorld : public GameWorld {
 protected:
  void SetUp() override {
    GameWorld::SetUp();
    Device::SetScreenSize(1080, 1920);
    Haptics::ClearHistory();
  }

  // `level` goes below "[UI]/Level"; `extra` is more top-level objects. The mark pool
  // "[UI]/PoolPanel" holds one tick "Tick" and one cross "Cross".
  void LoadLevel(const std::string& level, const std::string& extra = "") {
    LoadText(R"(<Scene>
  <Object name="[Scenes]"><Object name="UI_Camera"><UiCamera/></Object></Object>
  <Object name="UIManager"><UIManager/></Object>
  <Object name="[UI]" rect="size=1080,1920"><Canvas/>
    <Object name="Level" rect="anchorMin=0,0 anchorMax=1,1 size=0,0">)" +
             level + R"(</Object>
    <Object name="PoolPanel" rect="anchorMin=0,0 anchorMax=1,1 size=0,0">
      <PoolPanel trueList="Tick" falsesList="Cross"/>
      <Object name="Tick" active="false" rect="size=200,200">
        <Image sprite="art/ui/icon_tick"/><TrueUI rect="." image="."/>
      </Object>
      <Object name="Cross" active="false" rect="size=200,200">
        <Image sprite="art/ui/icon_cross"/><FalseUI rect="." image="."/>
      </Object>
    </Object>
  </Object>)" +
             extra + "</Scene>");
  }

  template <class T>
  static T* Get(const std::string& path) {
    SceneObject* o = Scene::Get().Find(path);
    EXPECT_NE(o, nullptr) << "no active object " << path;
    T* t = o ? o->GetComponent<T>() : nullptr;
    EXPECT_NE(t, nullptr) << "no such component on " << path;
    return t;
  }
  // Any object by path from the top, active or not ("[UI]/PoolPanel/Tick").
  static SceneObject* Any(const std::string& path) {
    for (const auto& r : Scene::Get().Roots()) {
      const auto slash = path.find('/');
      if (r->Name() != path.substr(0, slash)) continue;
      return slash == std::string::npos ? r.get() : r->Find(path.substr(slash + 1));
    }
    ADD_FAILURE() << "no object " << path;
    return nullptr;
  }
  // One frame of exactly `dt` seconds.
  static void Frame(float dt) {
    Input::BeginFrame();
    Scene::Get().Frame(dt);
  }
};

}  // namespace brimble::testing
