// Event_Emitt: launches copies of a template object with a body (a drop, a ball), up to a limit
// that is never reset within the level.
#pragma once
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "game/components/actions/MissingPart.h"
#include "game/level/ObjectBaseBehaviour.h"

namespace brimble {

class Event_Emitt : public Extends<Event_Emitt, ObjectBaseBehaviour> {
 public:
  Ref<SceneObject> emtObj;  // the template: copied under its own parent, where it stands
  Vec3 dir;                 // launch direction
  float vel = 0;            // times dir: the launch velocity, world units per second
  int totalEmtCount = 1;    // most emissions
  int emtCount = 0;         // emissions so far

  // Copies emtObj, activates the copy and launches its body (3D or 2D) as a dynamic body.
  void _Emt();

 private:
  MissingPart missing_;
};

}  // namespace brimble
