// The screen bounds of drags and movers. Margins in pixels: 10 left, 30 top, 30 right and 100 at
// the bottom, so nothing is dragged into the bottom strip where the banner sits.
#include "game/framework/TestOutSide.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/Device.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "game/framework/ZepKit.h"

namespace brimble {

void TestOutSide::Awake() {
  UIPanel::Awake();
  lefttopImg = Object()->FindComponent<Image>("LeftTop");
  rightbottomImg = Object()->FindComponent<Image>("RightBottom");
}

void TestOutSide::Init() {
  UIPanel::Init();
  Image* lt = lefttopImg.get();
  Image* rb = rightbottomImg.get();
  if (!lt || !rb) return;  // the panel's design lacks its markers: the bounds stay as they were
  const float w = static_cast<float>(Device::ScreenWidth());
  const float h = static_cast<float>(Device::ScreenHeight());
  auto place = [](Image* marker, Vec3 screen) {
    if (UiRect* r = marker->Object()->GetComponent<UiRect>())
      r->SetAnchoredPosition(ZepKit::ScreenToUgui(screen));
  };
  place(lt, {10, h - 30, 0});
  place(rb, {w - 30, 100, 0});
  const Vec3 a = lt->Object()->WorldPosition();
  const Vec3 b = rb->Object()->WorldPosition();
  min = {a.x, b.y};
  max = {b.x, a.y};
}

namespace {
const TypeRegistration<TestOutSide> reg("TestOutSide", [](auto& t) {
  t.Field("lefttopImg", &TestOutSide::lefttopImg)
      .Field("rightbottomImg", &TestOutSide::rightbottomImg);
});
}  // namespace

}  // namespace brimble
