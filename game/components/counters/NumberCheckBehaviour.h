// NumberCheckBehaviour: a number display dialled with plus, minus and clear buttons, and a
// confirm button that checks it against the answer while a level is in play.
#pragma once
#include "engine/core/EventList.h"
#include "engine/core/Handle.h"
#include "game/level/ObjectBaseBehaviour.h"

namespace brimble {

class Text;

class NumberCheckBehaviour : public Extends<NumberCheckBehaviour, ObjectBaseBehaviour> {
 public:
  int targetInt = 0;       // the answer
  EventList onCheckTrue;   // confirmed with the answer during play
  EventList onCheckFalse;  // confirmed otherwise
  Ref<Text> text;          // the display: its own object's label, taken on creation
  Ref<Text> coinfirmText;  // the confirm button's label
  Ref<Text> clearText;     // the clear button's label

  void Awake() override;  // the display, and the two button labels from UI texts 9 and 8

  // Each plays the click sound. A display that is no whole number makes plus, minus and
  // confirm do nothing more; clear always works.
  void OnAddBtnClick();
  void OnSubBtnClick();
  void OnClearBtnClick();
  void OnConfirmBtnClick();

 private:
  void Step(int delta);
};

}  // namespace brimble
