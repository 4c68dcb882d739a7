/*
 * Reads the number in the input field when confirm is pressed and answers with one of two events.
 * The text is parsed afresh each time, so nothing is kept between attempts.
 */
#include "game/components/counters/InputNumCheckBehavior.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/components/counters/WholeNumber.h"
#include "game/framework/GameController.h"
#include "game/framework/StringClass.h"

namespace brimble {

namespace {
using I = InputNumCheckBehavior;
const TypeRegistration<I> reg("InputNumCheckBehavior", [](auto& t) {
  t.Field("targetInt", &I::targetInt)
      .Field("onCheckTrue", &I::onCheckTrue)
      .Field("onCheckFalse", &I::onCheckFalse)
      .Field("coinfirmText", &I::coinfirmText)
      .Method("OnConfirmBtnClick", &I::OnConfirmBtnClick);
});
}  // namespace

void InputNumCheckBehavior::Awake() {
  inputField = Object()->GetComponent<InputField>();
  if (Text* c = coinfirmText.get()) c->SetText(StringClass::UI(9));
}

void InputNumCheckBehavior::OnConfirmBtnClick() {
  InputField* f = inputField.get();
  // A missing field and text that does not parse both give an empty optional, so the one test
  // below covers both.
  const auto n = f ? ParseWholeNumber(f->GetText()) : std::nullopt;
  if (!n) return;
  // The right number entered outside play takes the false branch too.
  if (*n == targetInt && GameController::gaming)
    onCheckTrue.Invoke();
  else
    onCheckFalse.Invoke();
}

}  // namespace brimble
