// Event_GlidePath: glides its object along a smooth curve through waypoints, turned to face its
// way with its local +x axis.
#pragma once
#include <vector>

#include "engine/core/Handle.h"
#include "game/level/ObjectBaseBehaviour.h"

namespace brimble {

class Event_GlidePath : public Extends<Event_GlidePath, ObjectBaseBehaviour> {
 public:
  std::vector<Ref<SceneObject>> posArray;  // the waypoints, in order

  // 2 s, linear, Catmull-Rom through the waypoints' world positions as they are now.
  void _DoPath();
};

}  // namespace brimble
