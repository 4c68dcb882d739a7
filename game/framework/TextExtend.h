// TextExtend: counts the number shown in a text label up or down to a target in steps of 0.02 s
// (at most about one second, ending on the exact target). The target and the completion callback
// are shared by all labels: a count started on a second label retargets one still running.
#pragma once
#include <functional>

#include "engine/core/Routine.h"

namespace brimble {

class Text;

struct TextExtend {
  using OnCompleteEventHandler = std::function<void()>;
  static inline int temptext = 0;                   // target of the running count
  static inline OnCompleteEventHandler oncomplete;  // run once when a count ends

  // Starts counting the label's number to value (nothing when it already shows value).
  static Text* TextChangeTween(Text* text, int value);
  // Sets the end-of-count callback; chain it after TextChangeTween.
  static Text* OnComplete(Text* text, OnCompleteEventHandler handler);
  static Routine ChangeGoldText(Text* text);  // the counting routine (runs on the label)
};

}  // namespace brimble
