// Bezier: moves its object along the quadratic curve through three marker objects in `ztime`
// seconds, again each time the middle mouse button is pressed (a test aid for curve tuning).
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace brimble {

class SceneObject;

class Bezier : public Extends<Bezier, Component> {
 public:
  std::vector<Ref<SceneObject>> trans;  // start, control and end markers (editor: "A;B;C")
  Vec3 p0, p1, p2;                      // their world positions, taken on creation
  float timer = 10;                     // curve parameter; above 1 means idle
  float ztime = 1;                      // seconds of one run

  void Awake() override;
  void Update() override;
};

}  // namespace brimble
