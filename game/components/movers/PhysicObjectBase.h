// PhysicObjectBase: keeps a UI picture that carries a 3D body flat in the UI plane. After every
// per-frame step it drops the x and y turns, puts the picture back at z 0 and sizes its box volume
// to the picture (UI width and height, 10 deep), so the body collides with what is drawn.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace brimble {

class BoxCollider;
class Rigidbody;
class UiRect;

class PhysicObjectBase : public Extends<PhysicObjectBase, Component> {
 public:
  static constexpr float kDepth = 10;  // UI units: the volume's depth

  Ref<UiRect> rect;               // taken from its object on creation
  Ref<Rigidbody> rigi;            // taken from its object on creation
  Ref<BoxCollider> box_collider;  // taken from its object on creation

  void Awake() override;
  void LateUpdate() override;
};

}  // namespace brimble
