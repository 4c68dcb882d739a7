// EventSystem: routes the fingers (the mouse is finger 0) to the UI in the Input phase of each
// frame. A press goes to the nearest press handler up the parent chain of the topmost raycast
// target under the finger; the release goes to the object that got the press, wherever the finger
// is then; a click follows when press and release land on the same object. Drags go to the
// nearest drag handler; the wheel to the nearest scroll handler under the pointer.
#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiRect.h"

namespace brimble {

class SceneObject;
class Graphic;

class EventSystem {
 public:
  static constexpr float kDragThreshold = 10.f;  // pixels a finger moves before a drag begins

  // The drawn rectangle of an object's UiRect as a screen box (pixels, origin lower-left, y up);
  // zero size when it has no rect.
  static UiRectArea ScreenRectOf(const SceneObject& o);
  // The object of the topmost raycast target under a screen point, or null.
  static SceneObject* RaycastTop(Vec2 screenPx);
  // Every raycast target under the point, topmost first.
  static std::vector<Graphic*> RaycastAll(Vec2 screenPx);

  // Whether a finger currently down started on a UI element (for code that reacts to presses
  // anywhere, so it can tell UI presses apart).
  static bool IsPointerOverUi(int fingerId = 0);

  // Runs one routing pass from Input's current frame state. The scene calls it in the Input
  // phase; tests may call it directly.
  static void Process();
  // Forgets every pointer (tests; scene changes drop the objects anyway).
  static void Reset();
};

}  // namespace brimble
