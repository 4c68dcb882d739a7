// Pinch lists.
#include "game/components/triggers/PinchBehaviour.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/PinchGesture.h"

namespace brimble {

// Subscribes to the pinch recogniser in Awake and sorts the steps it reports into spreading and
// closing in OnPinch. The first flag carries over between steps and, with once set, blocks
// whatever follows the first qualifying one. Without a recogniser on the object nothing is
// subscribed.
void PinchBehaviour::Awake() {
  pinch = Object()->GetComponent<PinchGesture>();
  if (PinchGesture* p = pinch.get()) {
    p->SetOverObjectOnly(true);
    p->AddPinchListener([this](float s) { OnPinch(s); }, this);
  }
}

void PinchBehaviour::OnPinch(float s) {
  if (once && !first) return;
  // Both bounds are strict: with offset 10, steps of 10 and -10 do nothing, while 11 fires
  // onPinchOut.
  if (s > offset)
    onPinchOut.Invoke();
  else if (s < -offset)
    onPinchIn.Invoke();
  else
    return;
  // Reached only after a list was invoked, so steps in the dead zone do not use up the single
  // shot.
  first = false;
}

namespace {
const TypeRegistration<PinchBehaviour> reg("PinchBehaviour", [](auto& t) {
  t.Field("pinch", &PinchBehaviour::pinch)
      .Field("once", &PinchBehaviour::once)
      .Field("first", &PinchBehaviour::first)
      .Field("offset", &PinchBehaviour::offset)
      .Field("onPinchOut", &PinchBehaviour::onPinchOut)
      .Field("onPinchIn", &PinchBehaviour::onPinchIn);
});
}  // namespace

}  // namespace brimble
