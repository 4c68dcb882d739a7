// Collider: the base of the 3D volumes (BoxCollider, SphereCollider). A volume belongs to the
// Rigidbody on its object, or stands still on its own when there is none. On a UI object
// (one with a UiRect) sizes and centres are in UI units, like the picture they outline; elsewhere
// in world units. A trigger volume reports entries and exits instead of pushing back.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace brimble {

class Collider : public Extends<Collider, Component> {
 public:
  enum class Shape { Box, Sphere };

  // Editor fields.
  Vec3 center;             // offset from the object's position, in the object's own units
  bool isTrigger = false;  // reports OnTriggerEnter/Exit and lets bodies through

  ~Collider() override;

  virtual Shape GetShape() const = 0;
  // Half extents of the box, or the radius in x, in the object's own units (scale not applied).
  virtual Vec3 Extents() const = 0;
  // World units in one of the object's own units: 1/100 on a UI object, else 1.
  float UnitScale() const;
  void SetIsTrigger(bool on);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld3D;
  bool inWorld_ = false;
};

}  // namespace brimble
