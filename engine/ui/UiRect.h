// UiRect: the rectangle of a UI element, with anchors, pivot and size delta, laid out in its
// parent's rectangle. Local scale and rotation are the object's transform.
//
// Units: UI units are the 1080 x 1920 reference canvas's; 1 world unit = 100 UI units.
//   world position (SceneObject::WorldPosition, UiRect::WorldPosition)  world units
//   local position (SceneObject::LocalPosition)                          world units, from the
//   parent anchored position (AnchoredPosition, the scene files' "pos")         UI units, from the
//   anchors size delta, Size(), Rect(), anchors' parent rectangle                 UI units
// For a UI object, local position * 100 = AnchorReference() + anchored position: the anchored
// position is the pivot's offset from the point the anchors pick in the parent's rectangle, and
// the local position is the same point measured from the parent's pivot.
//
// There is one stored placement, the transform's local position. The anchored position is a
// property over it, so world, local and anchored positions agree whenever they are read, in a
// creation step too. When the anchor reference moves (the parent's size, the anchors or pivot,
// a new parent) the anchored position is kept and the object moves with it; when code moves
// the transform (drags, tweens, physics), that is where the object is.
#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace brimble {

// An axis-aligned rectangle: lower-left corner and size.
struct UiRectArea {
  float x = 0, y = 0, width = 0, height = 0;
  Vec2 Min() const { return {x, y}; }
  Vec2 Max() const { return {x + width, y + height}; }
  Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  bool Contains(Vec2 p) const {
    return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height;
  }
  bool operator==(const UiRectArea&) const = default;
};

class UiRect : public Extends<UiRect, Component> {
 public:
  static constexpr float kUnitsPerWorld = 100.f;  // UI units in one world unit

  UiRect() = default;

  // The rectangle's shape (UI units; anchors and pivot as fractions of the parent / own
  // rectangle). Read freely; write through the setters, which keep the anchored positions.
  Vec2 size;  // size delta: size minus the anchors' span of the parent
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};

  Vec2 AnchoredPosition() const;     // UI units
  void SetAnchoredPosition(Vec2 p);  // UI units; moves the transform at once
  Vec2 SizeDelta() const { return size; }
  void SetSizeDelta(Vec2 s);  // children keep their anchored positions
  void SetAnchors(Vec2 min, Vec2 max);
  Vec2 AnchorMin() const { return anchorMin; }
  Vec2 AnchorMax() const { return anchorMax; }
  void SetAnchorMin(Vec2 v) { SetAnchors(v, anchorMax); }
  void SetAnchorMax(Vec2 v) { SetAnchors(anchorMin, v); }
  void SetBothAnchors(Vec2 v) { SetAnchors(v, v); }
  Vec2 Pivot() const { return pivot; }
  void SetPivot(Vec2 p);    // keeps the anchored position (the rect moves)
  Vec2 Size() const;        // actual width and height in UI units
  UiRectArea Rect() const;  // in own local UI units: pivot at (0, 0)

  // Transform shortcuts (world units, degrees).
  Vec3 LocalScale() const;
  void SetLocalScale(Vec3 s);
  float LocalRotation() const;  // z, degrees
  void SetLocalRotation(float degrees);
  Vec3 WorldPosition() const;     // pivot, world units
  void SetWorldPosition(Vec3 p);  // world units; updates the anchored position

  // The parent's rectangle in its own local UI units; zero size at the origin without one.
  UiRectArea ParentRect() const;
  // The point in the parent's local UI units that the anchored position is measured from.
  Vec2 AnchorReference() const;
  // World position of a point given in own local UI units (pivot at 0, 0).
  Vec3 LocalUiToWorld(Vec2 p) const;

  // Lays the object against its current anchor reference: an anchored position whose reference
  // moved is kept. The setters and a change of parent do it at once for the whole subtree; the
  // layout pass calls it on every rect, for references moved by code that writes no setter.
  void Sync() const { Place(); }

  void Awake() override;
  void OnParentChanged() override { SyncTree(); }

 private:
  void Place() const;
  void SyncTree() const;    // this rect and the UI objects below, whose references it sets
  mutable Vec2 placedRef_;  // the anchor reference the local position was last laid against
  mutable uint32_t placedVersion_ = 0;  // the transform's version at that moment
  mutable bool placed_ = false;
};

}  // namespace brimble
