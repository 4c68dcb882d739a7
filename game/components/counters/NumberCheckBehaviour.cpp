// The dial check. No bounds: below zero shows "-1"; a step past the 32-bit range is refused like
// any display that is no number.
#include "game/components/counters/NumberCheckBehaviour.h"

#include <limits>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "game/audio/SFXManager.h"
#include "game/components/counters/WholeNumber.h"
#include "game/framework/GameController.h"
#include "game/framework/StringClass.h"

namespace brimble {

namespace {
using N = NumberCheckBehaviour;
const TypeRegistration<N> reg("NumberCheckBehaviour", [](auto& t) {
  t.Field("targetInt", &N::targetInt)
      .Field("onCheckTrue", &N::onCheckTrue)
      .Field("onCheckFalse", &N::onCheckFalse)
      .Field("coinfirmText", &N::coinfirmText)
      .Field("clearText", &N::clearText)
      .Method("OnAddBtnClick", &N::OnAddBtnClick)
      .Method("OnSubBtnClick", &N::OnSubBtnClick)
      .Method("OnClearBtnClick", &N::OnClearBtnClick)
      .Method("OnConfirmBtnClick", &N::OnConfirmBtnClick);
});
}  // namespace

void NumberCheckBehaviour::Awake() {
  text = Object()->GetComponent<Text>();
  // Both button labels are optional; an empty reference is skipped.
  if (Text* c = coinfirmText.get()) c->SetText(StringClass::UI(9));
  if (Text* c = clearText.get()) c->SetText(StringClass::UI(8));
}

// Reads the number back from the label, changes it by delta and writes it out again, so the shown
// text is the only place the value is kept.
void NumberCheckBehaviour::Step(int delta) {
  // Played before the checks, so a refused step still clicks.
  SFXManager::Play(0);
  Text* t = text.get();
  if (!t) return;
  const auto n = ParseWholeNumber(t->GetText());
  if (!n) return;
  // Widened before adding, because int overflow is undefined: 2147483647 plus 1 becomes 2147483648
  // here, fails the range test and leaves the display as it was.
  const long long next = static_cast<long long>(*n) + delta;
  if (next < std::numeric_limits<int>::min() || next > std::numeric_limits<int>::max()) return;
  t->SetText(std::to_string(next));
}

void NumberCheckBehaviour::OnAddBtnClick() {
  Step(1);
}

void NumberCheckBehaviour::OnSubBtnClick() {
  Step(-1);
}

void NumberCheckBehaviour::OnClearBtnClick() {
  SFXManager::Play(0);
  // Writes without parsing, which makes clear the way back from a display that holds no number.
  if (Text* t = text.get()) t->SetText("0");
}

void NumberCheckBehaviour::OnConfirmBtnClick() {
  SFXManager::Play(0);
  Text* t = text.get();
  // Empty for a missing label as well as for text that does not parse; neither event fires then.
  const auto n = t ? ParseWholeNumber(t->GetText()) : std::nullopt;
  if (!n) return;
  // Play is tested at the moment of the press, so the right number outside play fires
  // onCheckFalse.
  if (*n == targetInt && GameController::gaming)
    onCheckTrue.Invoke();
  else
    onCheckFalse.Invoke();
}

}  // namespace brimble
