// The UI camera's projection between screen pixels and world units.
#include "engine/ui/UiCamera.h"

#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"

namespace brimble {

namespace {
const TypeRegistration<UiCamera> reg("UiCamera", [](auto& t) {
  t.Field("orthographic", &UiCamera::orthographic);
});
}  // namespace

namespace {
// Enabled cameras, oldest first; a scene has one, so no tree walk is needed to find it.
std::vector<UiCamera*>& Cameras() {
  // Never destroyed: cameras of the scene may be freed during static destruction, after this.
  static auto* list = new std::vector<UiCamera*>;
  return *list;
}
}  // namespace

UiCamera* UiCamera::Main() {
  return Cameras().empty() ? nullptr : Cameras().front();
}

void UiCamera::OnEnable() {
  Cameras().push_back(this);
}
void UiCamera::OnDisable() {
  std::erase(Cameras(), this);
}
UiCamera::~UiCamera() {
  std::erase(Cameras(), this);
}

Vec2 UiCamera::ViewSize() const {
  return Canvas::CanvasSize() / UiRect::kUnitsPerWorld;
}
float UiCamera::OrthographicSize() const {
  return ViewSize().y * 0.5f;
}
Vec2 UiCamera::Center() const {
  return Object() ? Object()->WorldPosition().xy() : Vec2{};
}
float UiCamera::PixelsPerWorldUnit() const {
  return Canvas::ScaleFactor() * UiRect::kUnitsPerWorld;
}

Vec3 UiCamera::ScreenToWorld(Vec3 s) const {
  const Vec2 half = Canvas::ScreenSize() * 0.5f;
  const float k = PixelsPerWorldUnit();
  const Vec2 c = Center();
  return {c.x + (s.x - half.x) / k, c.y + (s.y - half.y) / k, s.z};
}

Vec3 UiCamera::WorldToScreen(Vec3 w) const {
  const Vec2 half = Canvas::ScreenSize() * 0.5f;
  const float k = PixelsPerWorldUnit();
  const Vec2 c = Center();
  return {half.x + (w.x - c.x) * k, half.y + (w.y - c.y) * k, w.z};
}

namespace UiSpace {
Vec2 ScreenToWorld(Vec2 s) {
  if (UiCamera* cam = UiCamera::Main()) return cam->ScreenToWorld(Vec3(s)).xy();
  const Vec2 half = Canvas::ScreenSize() * 0.5f;
  return (s - half) / (Canvas::ScaleFactor() * UiRect::kUnitsPerWorld);
}
Vec2 WorldToScreen(Vec2 w) {
  if (UiCamera* cam = UiCamera::Main()) return cam->WorldToScreen(Vec3(w)).xy();
  const Vec2 half = Canvas::ScreenSize() * 0.5f;
  return half + w * (Canvas::ScaleFactor() * UiRect::kUnitsPerWorld);
}
Vec2 ScreenToCanvas(Vec2 s) {
  return WorldToCanvas(ScreenToWorld(s));
}
Vec2 CanvasToScreen(Vec2 ui) {
  return WorldToScreen(CanvasToWorld(ui));
}
}  // namespace UiSpace

}  // namespace brimble
