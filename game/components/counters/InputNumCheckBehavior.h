// InputNumCheckBehavior: an input field for a number and a confirm button that checks it against
// the answer while a level is in play. Silent: it plays no click sound.
#pragma once
#include "engine/core/EventList.h"
#include "engine/core/Handle.h"
#include "game/level/ObjectBaseBehaviour.h"

namespace brimble {

class InputField;
class Text;

class InputNumCheckBehavior : public Extends<InputNumCheckBehavior, ObjectBaseBehaviour> {
 public:
  int targetInt = 0;           // the answer
  EventList onCheckTrue;       // confirmed with the answer during play
  EventList onCheckFalse;      // confirmed otherwise
  Ref<InputField> inputField;  // its own object's input field, taken on creation
  Ref<Text> coinfirmText;      // the confirm button's label

  void Awake() override;  // the field, and the confirm label from UI text 9
  // An input that is no whole number (an empty one included) fires nothing.
  void OnConfirmBtnClick();
};

}  // namespace brimble
