// MutilBoolCheckBehaivour: fires when every switch stands as its key says; checked only when
// called, and on every call that finds them all right.
#pragma once
#include <vector>

#include "engine/core/EventList.h"
#include "engine/core/Handle.h"
#include "game/components/actions/MissingPart.h"
#include "game/components/counters/MutilBoolBehaviour.h"

namespace brimble {

class MutilBoolCheckBehaivour : public Extends<MutilBoolCheckBehaivour, ObjectBaseBehaviour> {
 public:
  std::vector<bool> boolPasskey;                     // the wanted setting of each switch
  std::vector<Ref<MutilBoolBehaviour>> checkmutils;  // the switches, in key order
  EventList onCheckSuccess;                          // every switch matches its key

  // A switch without a key, or a switch reference left empty, counts as a mismatch (and is
  // logged once): the combination is never right.
  void CheckPass();

 private:
  MissingPart missing_;
};

}  // namespace brimble
