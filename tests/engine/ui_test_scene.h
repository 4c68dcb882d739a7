// Helpers for the UI tests: a live scene read from inline XML with a UI camera and a canvas, and
// frames driven with fed input.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/files/SceneFile.h"
#include "engine/input/Input.h"
#include "engine/platform/Device.h"
#include "engine/ui/EventSystem.h"

namespace brimble::test {

// Loads `xml` (a <Scene>) as the live scene at the given screen size.
inline void LoadUi(const std::string& xml, int screenW = 1080, int screenH = 1920) {
  Engine::Get().Reset();
  Device::SetScreenSize(screenW, screenH);
  SceneFile::Roots roots;
  std::string error;
  ASSERT_TRUE(SceneFile::Parse(xml, "ui_test", roots, error)) << error;
  for (auto& r : roots) Scene::Get().Adopt(std::move(r));
}

// The usual frame: the camera object and a "[UI]" canvas holding `body`.
inline std::string UiSceneXml(const std::string& body, const std::string& extraRoots = "") {
  return "<Scene><Object name=\"[Scenes]\"><Object name=\"UI_Camera\"><UiCamera/></Object></Object>"
         "<Object name=\"[UI]\"><Canvas/>" +
         body + "</Object>" + extraRoots + "</Scene>";
}

inline SceneObject* Obj(const std::string& path) {
  SceneObject* o = Scene::Get().Find(path);
  EXPECT_NE(o, nullptr) << "no object " << path;
  return o;
}

inline void Step() {
  Scene::Get().Frame(1.f / 60.f);
}

// One frame with finger `finger` put down / moved / lifted at a screen point first.
inline void Press(Vec2 p, int finger = 0) {
  Input::FeedPointer(finger, p, true);
  Step();
}
inline void MoveTo(Vec2 p, int finger = 0) {
  Input::FeedPointerMove(finger, p);
  Step();
}
inline void Lift(Vec2 p, int finger = 0) {
  Input::FeedPointer(finger, p, false);
  Step();
}
inline void Tap(Vec2 p, int finger = 0) {
  Press(p, finger);
  Lift(p, finger);
}

}  // namespace brimble::test
