// ChangeFillamt: a gauge on its image's fill amount, stepped by taps and optionally draining,
// watched for a target value. The watch runs before the drain of the same frame.
#pragma once
#include "engine/core/EventList.h"
#include "engine/core/Handle.h"
#include "game/components/actions/MissingPart.h"
#include "game/level/ObjectBaseBehaviour.h"

namespace brimble {

class Image;

class ChangeFillamt : public Extends<ChangeFillamt, ObjectBaseBehaviour> {
 public:
  Ref<Image> image;            // its own object's image, taken on creation
  float plusValue = 0.1f;      // step of _Plus
  float minusValue = 0.2f;     // step of _Minus, and drain per second while draining
  bool isStartMinus = false;   // draining
  bool checkingValue = false;  // watch the fill amount
  float targetValue = 1;       // fill amount to watch for
  bool once = true;            // stop watching after the first hit
  EventList onCheck;           // the fill amount came within 0.05 of targetValue

  void Awake() override;
  void Update() override;
  void _Plus();
  void _Minus();
  void _SetPlusValue(float value);
  void _SetMinusValue(float value);
  void _ChangeStartState(bool state);  // start or stop draining

 private:
  MissingPart missing_;
};

}  // namespace brimble
