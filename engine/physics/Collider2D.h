// Collider2D: the base of the 2D volumes (BoxCollider2D, CircleCollider2D). A volume belongs to
// the Rigidbody2D on its object, or stands still on its own when there is none. On a UI object
// (one with a UiRect) sizes and offsets are in UI units, like the picture they outline; elsewhere
// in world units. A trigger volume reports entries and exits instead of pushing back.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace brimble {

class Collider2D : public Extends<Collider2D, Component> {
 public:
  enum class Shape { Box, Circle };

  // Editor fields.
  Vec2 offset;             // from the object's position, in the object's own units
  bool isTrigger = false;  // reports OnTriggerEnter2D/Exit2D and lets bodies through

  ~Collider2D() override;

  virtual Shape GetShape() const = 0;
  // Half extents of the box, or the radius in x, in the object's own units (scale not applied).
  virtual Vec2 Extents() const = 0;
  float UnitScale() const;  // world units in one own unit: 1/100 on a UI object, else 1
  void SetIsTrigger(bool on);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld2D;
  bool inWorld_ = false;
};

}  // namespace brimble
