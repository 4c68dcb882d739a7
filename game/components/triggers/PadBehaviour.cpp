// The tablet offset.
#include "game/components/triggers/PadBehaviour.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UiRect.h"
#include "game/framework/ZepKit.h"

namespace brimble {

// Shifts the anchored position by addVector in Awake if the screen ratio is low enough; an object
// without a UiRect is left alone.
void PadBehaviour::Awake() {
  // An upright 4:3 screen gives about 1.33 and is shifted; 16:9 gives about 1.78 and returns here.
  if (ZepKit::Ratio() >= 1.4f) return;
  if (UiRect* r = Object()->GetComponent<UiRect>())
    r->SetAnchoredPosition(r->AnchoredPosition() + addVector);
}

namespace {
const TypeRegistration<PadBehaviour> reg("PadBehaviour", [](auto& t) {
  t.Field("addVector", &PadBehaviour::addVector);
});
}  // namespace

}  // namespace brimble
