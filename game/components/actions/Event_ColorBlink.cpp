// The ramp runs over the first second of a cycle whatever the cycle's length (the blend factor
// is the cycle time clamped to 1), so a longer cycle holds colour B for the rest of it.
#include "game/components/actions/Event_ColorBlink.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"

namespace brimble {

namespace {
using E = Event_ColorBlink;
const TypeRegistration<E> reg("Event_ColorBlink", [](auto& t) {
  t.Field("color_A", &E::color_A)
      .Field("color_B", &E::color_B)
      .Field("blinkSpd", &E::blinkSpd)
      .Field("blinkDur", &E::blinkDur)
      .Field("blinkTimer", &E::blinkTimer)
      .Field("totalTimer", &E::totalTimer)
      .Field("blinkStart", &E::blinkStart)
      .Method("_BlinkColor", &E::_BlinkColor);
});
}  // namespace

void Event_ColorBlink::Start() {
  img = Object()->GetComponent<Image>();
}

void Event_ColorBlink::_BlinkColor() {
  blinkStart = true;
}

void Event_ColorBlink::Update() {
  if (!blinkStart) return;
  blinkTimer += Time::deltaTime;
  totalTimer += Time::deltaTime;
  if (blinkTimer >= blinkSpd) blinkTimer = 0;
  Image* i = img.get();
  if (!missing_.Check(i != nullptr, *this, "image")) {
    blinkStart = false;
    return;
  }
  i->SetColor(Lerp(color_A, color_B, std::clamp(blinkTimer, 0.f, 1.f)));
  if (totalTimer >= blinkDur) {
    i->SetColor(Color{1, 1, 1, 1});
    blinkStart = false;
  }
}

}  // namespace brimble
