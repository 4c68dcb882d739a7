// MoveLandBehaviour: an endless strip of ground segments pushed by its 3D body. Every frame it
// pushes, caps the x speed, and, each time the strip has travelled another 350 UI units left,
// appends a copy of the segment template 748 UI units right of the last segment.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "game/components/actions/MissingPart.h"

namespace brimble {

class Rigidbody;
class SceneObject;

class MoveLandBehaviour : public Extends<MoveLandBehaviour, Component> {
 public:
  static constexpr float kStep = 350;     // UI units of travel between two new segments
  static constexpr float kSpacing = 748;  // UI units from one segment to the next

  Ref<SceneObject> segmentTemplate;  // one ground segment
  Ref<SceneObject> lastBehaviour;    // the right-most segment so far
  int moveIndex = 1;                 // number of the next segment to add
  Vec3 moveDir;                      // direction of the driving force
  float speed = 0;                   // force factor
  float maxSpeed = 0;                // signed cap on the x velocity, with the sign of moveDir.x
  Ref<Rigidbody> rigi;               // its object's body, taken on creation

  void Awake() override;
  void Update() override { _Move(); }
  void _Move();       // one driving step
  void _ResetLand();  // back to local (0, 0, 0); segments and moveIndex stay

 private:
  MissingPart missing_;
};

}  // namespace brimble
