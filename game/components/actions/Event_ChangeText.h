// Event_ChangeText: shows a text on its object's label, switching the label on first; bound to
// a text list (the countdown's numbers) or with a typed-in text.
#pragma once
#include <string>

#include "engine/core/Handle.h"
#include "game/components/actions/MissingPart.h"
#include "game/level/ObjectBaseBehaviour.h"

namespace brimble {

class Text;

class Event_ChangeText : public Extends<Event_ChangeText, ObjectBaseBehaviour> {
 public:
  Ref<Text> text;  // its object's text label, taken on creation and again on each call

  void Awake() override;
  void _ChangeText(std::string str);

 private:
  MissingPart missing_;
};

}  // namespace brimble
