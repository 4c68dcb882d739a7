// MutilBoolBehaviour: one switch of a combination checked by MutilBoolCheckBehaivour.
#pragma once
#include "game/level/LevelBehaviour.h"  // ObjectBaseBehaviour needs LevelBehaviour complete

namespace brimble {

class MutilBoolBehaviour : public Extends<MutilBoolBehaviour, ObjectBaseBehaviour> {
 public:
  bool bool_value = false;  // the switch

  void _ChangeBool(bool value);
  void _ChangeBoolNegation();  // flips it
};

}  // namespace brimble
