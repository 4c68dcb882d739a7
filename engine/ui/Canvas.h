// Canvas: the root under which UI lives. Every canvas shares one scaling: the 1080 x 1920
// reference is scaled by the largest factor that keeps it whole on the screen, and the canvas
// rectangle grows along the spare axis, so nothing is cut off and edge-anchored elements follow
// the window's edges. Canvases draw in sortingOrder (ties in tree order).
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace brimble {

class UiRect;

class Canvas : public Extends<Canvas, Component> {
 public:
  int sortingOrder = 0;          // higher draws later (on top) and is hit first
  bool overrideSorting = false;  // a canvas under another canvas draws on its own order only if set

  static constexpr Vec2 kReferenceSize{1080.f, 1920.f};  // UI units

  // Screen size in pixels that layout and conversions use: the Device's. The platform sets it
  // when the window opens or changes size; the renderer also takes it from its output size.
  static Vec2 ScreenSize();
  static void SetScreenSize(int widthPx, int heightPx);
  // Pixels per UI unit: min(screen width / 1080, screen height / 1920).
  static float ScaleFactor();
  // The canvas rectangle's size in UI units: the screen divided by the scale factor.
  static Vec2 CanvasSize();

  bool IsRootCanvas() const;  // no canvas above it
  // The canvas whose draw group this object's graphics belong to: the nearest canvas up the chain
  // that is a root canvas or sorts on its own.
  static Canvas* GroupOf(const class SceneObject& o);
  int SortingOrder() const { return sortingOrder; }
  void SetSortingOrder(int order) { sortingOrder = order; }

  // Sizes a root canvas's rectangle to the screen (called by the layout pass).
  void FitToScreen();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  ~Canvas() override;
  // Canvases that are active and enabled now, in the order they were enabled. The layout pass
  // reads this instead of walking the whole scene every frame.
  static const std::vector<Canvas*>& Live();
};

}  // namespace brimble
