// UiCamera: the orthographic camera on "UI_Camera" that looks at the canvases. It shows exactly
// the canvas rectangle, centred on the camera's own x and y, so at the reference aspect it spans
// 10.8 x 19.2 world units. Screen points are pixels with the origin at the lower-left, y up.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace brimble {

class UiCamera : public Extends<UiCamera, Component> {
 public:
  bool orthographic = true;  // the UI camera is always orthographic; kept for scene files
  ~UiCamera() override;

  // The camera in use: the first active one in tree order (null when there is none).
  static UiCamera* Main();

  float OrthographicSize() const;  // half the visible height, world units
  Vec2 ViewSize() const;           // visible width and height, world units
  Vec2 Center() const;             // world x, y the camera looks at
  float PixelsPerWorldUnit() const;

  Vec3 ScreenToWorld(Vec3 screenPx) const;  // z of the result is screenPx.z (depth 0: plane z 0)
  Vec3 WorldToScreen(Vec3 world) const;     // z of the result is the world z

  void OnEnable() override;
  void OnDisable() override;
};

// Conversions that need no camera component: the canvas is centred on the world origin.
namespace UiSpace {
Vec2 ScreenToCanvas(Vec2 screenPx);  // UI units relative to the canvas centre
Vec2 CanvasToScreen(Vec2 ui);
Vec2 ScreenToWorld(Vec2 screenPx);  // through UiCamera::Main() when there is one
Vec2 WorldToScreen(Vec2 world);
inline Vec2 CanvasToWorld(Vec2 ui) {
  return ui / 100.f;
}
inline Vec2 WorldToCanvas(Vec2 world) {
  return world * 100.f;
}
}  // namespace UiSpace

}  // namespace brimble
