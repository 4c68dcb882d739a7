// The kit's conversions from screen and world positions to UI canvas coordinates.
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/files/Log.h"
#include "engine/platform/Device.h"
#include "engine/ui/UiCamera.h"
#include "engine/ui/UiRect.h"
#include "game/framework/ZepKit.h"

namespace brimble {

Vec2 ZepKit::UISize() {
  if (uisize.x == 0) {
    SceneObject* ui = Scene::Get().Find("[UI]");
    UiRect* r = ui ? ui->GetComponent<UiRect>() : nullptr;
    if (!r) {
      Log::Error("ZepKit", "UISize asked before a \"[UI]\" object with a rectangle exists");
      return uisize;
    }
    uisize = r->SizeDelta();
  }
  return uisize;
}

Vec2 ZepKit::ScreenToUgui(Vec3 screenpos) {
  const int w = Device::ScreenWidth(), h = Device::ScreenHeight();
  const Vec2 ui = UISize();
  // The halves are whole pixel counts, as the screen reports them.
  const int halfW = w / 2, halfH = h / 2;
  // The offset from the centre becomes a fraction of the screen, then UI units: on a 1080 pixel
  // width with a UI width of 720, x 810 gives 270 / 1080 * 720 = 180.
  return {(screenpos.x - static_cast<float>(halfW)) / static_cast<float>(w) * ui.x,
          (screenpos.y - static_cast<float>(halfH)) / static_cast<float>(h) * ui.y};
}

Vec2 ZepKit::WorldToUgui(Vec3 position) {
  UiCamera* cam = UiCamera::Main();
  if (!cam) {
    Log::Error("ZepKit", "WorldToUgui without a camera");
    return {};
  }
  return ScreenToUgui(cam->WorldToScreen(position));
}

}  // namespace brimble
