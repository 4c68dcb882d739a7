// UiRect: the rectangle of a UI element in UI units (1 world unit = 100 UI units), with anchors,
// pivot, anchored position and size delta. Local scale and rotation are the object's transform.
// The transform's local position is kept in sync both ways: setting the anchored position moves
// the object, and code that moves the object (drags set world positions, tweens move positions)
// shows up in AnchoredPosition().
#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace brimble {

// Writes one value into both anchors; exists so scene files can say rect="anchor=0.5,1".
struct AnchorBoth {
  Vec2* min = nullptr;
  Vec2* max = nullptr;
};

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

  // Editor fields (UI units; anchors and pivot as fractions of the parent / own rectangle).
  Vec2 pos;   // anchored position: pivot relative to the anchor reference point
  Vec2 size;  // size delta: size minus the anchors' span of the parent
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  AnchorBoth anchor{&anchorMin, &anchorMax};  // sets both anchors
  Vec2 pivot{0.5f, 0.5f};

  Vec2 AnchoredPosition() const;     // UI units; reflects moves made through the transform
  void SetAnchoredPosition(Vec2 p);  // UI units; moves the transform at once
  Vec2 SizeDelta() const { return size; }
  void SetSizeDelta(Vec2 s);
  void SetAnchors(Vec2 min, Vec2 max);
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

  // Brings anchored position and transform into agreement (done lazily by every accessor and
  // by the layout pass before input and drawing).
  void Sync() const;

  void Awake() override;

 private:
  mutable Vec2 syncedPos_;
  mutable Vec2 syncedRef_;
  mutable uint32_t syncedVersion_ = 0;
  mutable bool synced_ = false;
};

}  // namespace brimble
