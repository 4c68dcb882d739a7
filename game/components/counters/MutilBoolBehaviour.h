// MutilBoolBehaviour: one switch of a combination checked by MutilBoolCheckBehaivour.
#pragma once
#include "game/level/ObjectBaseBehaviour.h"

namespace brimble {

class MutilBoolBehaviour : public Extends<MutilBoolBehaviour, ObjectBaseBehaviour> {
 public:
  bool bool_value = false;  // the switch

  void _ChangeBool(bool value);
  void _ChangeBoolNegation();  // flips it
};

}  // namespace brimble
