// The counting animation of a number label.
#include "game/framework/TextExtend.h"

#include <cstdlib>
#include <string>

#include "engine/core/FieldTraits.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"

namespace brimble {
namespace {
constexpr int kMaxShown = 50;   // intermediate values of one count at most
constexpr float kStep = 0.02f;  // seconds between two shown values

int Shown(const Text* t) {
  int v = 0;
  // Labels only ever show numbers here; anything else counts from 0.
  if (!ParseInt(t->GetText(), v)) v = 0;
  return v;
}
}  // namespace

Text* TextExtend::TextChangeTween(Text* text, int value) {
  if (!text || value == Shown(text)) return text;
  temptext = value;
  text->StopAllRoutines();
  text->StartRoutine(ChangeGoldText(text));
  return text;
}

Text* TextExtend::OnComplete(Text* text, OnCompleteEventHandler handler) {
  oncomplete = std::move(handler);
  return text;
}

Routine TextExtend::ChangeGoldText(Text* label) {
  Ref<Text> ref(label);
  int now = Shown(label);
  const int diff = temptext - now;
  if (diff != 0) {
    co_await WaitSeconds{kStep};
    const int size = std::abs(diff) >= kMaxShown ? std::abs(diff) / kMaxShown : 2;
    int shown = 0;
    for (;;) {
      Text* t = ref.get();
      if (!t) co_return;
      // The target is read each step: a count started elsewhere retargets this one.
      now += diff > 0 ? size : -size;
      const bool before = diff > 0 ? now < temptext : now > temptext;
      if (!before) break;
      t->SetText(std::to_string(now));
      if (++shown >= kMaxShown) break;
      co_await WaitSeconds{kStep};
    }
  }
  if (Text* t = ref.get()) t->SetText(std::to_string(temptext));
  if (oncomplete) {
    auto cb = std::move(oncomplete);
    oncomplete = nullptr;
    cb();
  }
}

}  // namespace brimble
