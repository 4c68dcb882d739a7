// Event_ChangeImageFillAmount: sets, tweens or raises its image's fill amount, and can watch it
// for a target value.
#pragma once
#include "engine/core/EventList.h"
#include "engine/core/Handle.h"
#include "game/components/actions/MissingPart.h"
#include "game/level/ObjectBaseBehaviour.h"

namespace brimble {

class Image;

class Event_ChangeImageFillAmount
    : public Extends<Event_ChangeImageFillAmount, ObjectBaseBehaviour> {
 public:
  Ref<Image> image;            // its object's image, taken on creation
  float _changevalue = 1;      // target fill amount, or rate per second when `add`
  bool add = false;            // each call adds _changevalue x frame time (for held presses)
  bool tween = true;           // animate to the target (not with `add`)
  float tweentime = 1;         // seconds of the tween
  bool checkingValue = false;  // watch the fill amount every frame
  float targetValue = 1;       // fill amount to watch for
  bool once = true;            // stop watching after the first hit
  EventList onCheck;           // the fill amount came within 0.05 of targetValue

  void Awake() override;
  void Update() override;
  void _Change();

 private:
  MissingPart missing_;
};

}  // namespace brimble
