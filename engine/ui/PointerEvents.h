// Pointer events from the EventSystem to UI components. A component takes part by deriving from
// the interfaces it needs; the EventSystem finds them on the hit object or up its parent chain.
#pragma once
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace brimble {

class SceneObject;

struct PointerEventData {
  static constexpr int kMouseId = -1;  // the mouse; fingers use their own ids (0, 1, ...)

  int pointerId = kMouseId;
  Vec2 position;                    // screen pixels, origin lower-left, y up
  Vec2 delta;                       // movement since the previous frame, pixels
  Vec2 pressPosition;               // where the press happened, pixels
  Vec2 scrollDelta;                 // mouse wheel steps this frame (y > 0: away from the player)
  Ref<SceneObject> pointerPress;    // the object that received the press
  Ref<SceneObject> pointerDrag;     // the object receiving drag events
  Ref<SceneObject> pointerCurrent;  // the object of the topmost raycast target under the pointer
  bool dragging = false;
  bool eligibleForClick = false;
  float pressTime = 0;  // unscaled seconds since start, at the press
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& e) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& e) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& e) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(const PointerEventData& e) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(const PointerEventData& e) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(const PointerEventData& e) = 0;
};
class IScrollHandler {
 public:
  virtual ~IScrollHandler() = default;
  virtual void OnScroll(const PointerEventData& e) = 0;
};

}  // namespace brimble
