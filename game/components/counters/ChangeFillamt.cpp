/*
 * Changes one image's fill amount in two ways: _Plus and _Minus step it at once, while Update
 * drains it over time and compares it with the target. The steps fire nothing themselves; a match
 * is noticed in an Update that finds the watch on.
 */
#include "game/components/counters/ChangeFillamt.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"

namespace brimble {

namespace {
using F = ChangeFillamt;
const TypeRegistration<F> reg("ChangeFillamt", [](auto& t) {
  t.Field("plusValue", &F::plusValue)
      .Field("minusValue", &F::minusValue)
      .Field("isStartMinus", &F::isStartMinus)
      .Field("checkingValue", &F::checkingValue)
      .Field("targetValue", &F::targetValue)
      .Field("once", &F::once)
      .Field("onCheck", &F::onCheck)
      .Method("_Plus", &F::_Plus)
      .Method("_Minus", &F::_Minus)
      .Method("_SetPlusValue", &F::_SetPlusValue)
      .Method("_SetMinusValue", &F::_SetMinusValue)
      .Method("_ChangeStartState", &F::_ChangeStartState);
});
}  // namespace

void ChangeFillamt::Awake() {
  image = Object()->GetComponent<Image>();
}

void ChangeFillamt::_Plus() {
  Image* i = image.get();
  if (missing_.Check(i != nullptr, *this, "image"))
    i->SetFillAmount(i->GetFillAmount() + plusValue);
}

void ChangeFillamt::_Minus() {
  Image* i = image.get();
  if (missing_.Check(i != nullptr, *this, "image"))
    i->SetFillAmount(i->GetFillAmount() - minusValue);
}

void ChangeFillamt::_SetPlusValue(float value) {
  plusValue = value;
}

void ChangeFillamt::_SetMinusValue(float value) {
  minusValue = value;
}

void ChangeFillamt::_ChangeStartState(bool state) {
  isStartMinus = state;
}

void ChangeFillamt::Update() {
  Image* i = image.get();
  if (!i) return;
  // A tolerance is used because float steps rarely land exactly: for a target of 1, a fill of 0.96
  // counts and 0.94 does not. With `once` off this fires on every frame spent inside the window.
  if (checkingValue && std::fabs(i->GetFillAmount() - targetValue) < 0.05f) {
    // Cleared before the event, so a listener that sets checkingValue again keeps the watch on.
    if (once) checkingValue = false;
    onCheck.Invoke();
  }
  // Here minusValue is a rate: 0.2 empties a full gauge in five seconds.
  if (isStartMinus) i->SetFillAmount(i->GetFillAmount() - minusValue * Time::deltaTime);
}

}  // namespace brimble
