// ScrollRect: a vertical list the player drags or scrolls with the wheel. The content (taller
// than the viewport) is kept clamped so its top never drops below the viewport's top nor its
// bottom rises above the viewport's bottom; a flick keeps gliding and slows down. The viewport
// clips what it shows (it gets a RectMask).
#pragma once
#include "engine/core/Component.h"
#include "engine/core/EventList.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerEvents.h"

namespace brimble {

class UiRect;

class ScrollRect : public Extends<ScrollRect, Component>,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
 public:
  Ref<UiRect> content;
  Ref<UiRect> viewport;          // none: this object's own rectangle
  bool vertical = true;          // false: the list stays put (a locked list)
  float scrollSensitivity = 80;  // UI units per wheel step
  bool inertia = true;
  float decelerationRate = 0.135f;  // fraction of the speed left after one second
  EventList onValueChanged;

  // 1: the top of the content shows; 0: the bottom. 1 when everything fits.
  float VerticalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float v);
  Vec2 Velocity() const { return velocity_; }  // UI units per second
  void StopMovement() { velocity_ = {}; }

  void OnBeginDrag(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnEndDrag(const PointerEventData& e) override;
  void OnScroll(const PointerEventData& e) override;
  void Awake() override;
  void LateUpdate() override;

 private:
  UiRect* View() const;
  // The content's top and bottom and the viewport's, in the viewport's own UI units.
  bool Extents(float& contentTop, float& contentBottom, float& viewTop, float& viewBottom) const;
  void MoveContent(Vec2 deltaUi);
  void Clamp();
  float PixelsPerUi() const;

  bool dragging_ = false;
  Vec2 velocity_;
  Vec2 lastDragDelta_;
};

}  // namespace brimble
