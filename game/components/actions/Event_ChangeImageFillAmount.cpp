/*
 * Changes an image's fill amount on request and, separately, watches it frame by frame. _Change
 * writes the amount in one of three ways, while Update only reads it, so the watch also reacts to
 * changes made elsewhere.
 */
#include "game/components/actions/Event_ChangeImageFillAmount.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"

namespace brimble {

namespace {
using E = Event_ChangeImageFillAmount;
const TypeRegistration<E> reg("Event_ChangeImageFillAmount", [](auto& t) {
  t.Field("_changevalue", &E::_changevalue)
      .Field("add", &E::add)
      .Field("tween", &E::tween)
      .Field("tweentime", &E::tweentime)
      .Field("checkingValue", &E::checkingValue)
      .Field("targetValue", &E::targetValue)
      .Field("once", &E::once)
      .Field("onCheck", &E::onCheck)
      .Method("_Change", &E::_Change);
});
}  // namespace

void Event_ChangeImageFillAmount::Awake() {
  image = Object()->GetComponent<Image>();
}

void Event_ChangeImageFillAmount::_Change() {
  Image* img = image.get();
  if (!missing_.Check(img != nullptr, *this, "image")) return;
  // add wins over tween. With _changevalue 0.5 and a frame of 0.02 s, one call adds 0.01, so a
  // steady rise needs a call every frame.
  if (add)
    img->SetFillAmount(img->GetFillAmount() + _changevalue * Time::deltaTime);
  else if (tween)
    Tween::FillAmount(img, _changevalue, tweentime);
  else
    img->SetFillAmount(_changevalue);
}

void Event_ChangeImageFillAmount::Update() {
  if (!checkingValue) return;
  Image* img = image.get();
  if (!img || std::fabs(img->GetFillAmount() - targetValue) >= 0.05f) return;
  // Cleared before the event runs, so a listener that sets checkingValue again keeps the watch on.
  // With once off, the event repeats every frame while the amount stays in range.
  if (once) checkingValue = false;
  onCheck.Invoke();
}

}  // namespace brimble
