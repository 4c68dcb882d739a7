// Pulled away from its place.
#include "game/components/triggers/OnAwayFromBehaviour.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UiRect.h"

namespace brimble {

// Remembers the anchored position in Awake and measures the current one against it when _CheckAway
// is called; nothing here runs that check by itself.
void OnAwayFromBehaviour::Awake() {
  if (const UiRect* r = Object()->GetComponent<UiRect>()) InitPos = r->AnchoredPosition();
}

void OnAwayFromBehaviour::_CheckAway() {
  const UiRect* r = Object()->GetComponent<UiRect>();
  // An object without a UiRect has no anchored position to measure, so the check ends quietly.
  if (!r) return;
  // The comparison is strict: with awayDis 5, an offset of (3, 4) does not fire and (4, 4) does.
  if ((r->AnchoredPosition() - InitPos).Length() > awayDis) onAwayFrom.Invoke();
}

namespace {
const TypeRegistration<OnAwayFromBehaviour> reg("OnAwayFromBehaviour", [](auto& t) {
  t.Field("InitPos", &OnAwayFromBehaviour::InitPos)
      .Field("awayDis", &OnAwayFromBehaviour::awayDis)
      .Field("onAwayFrom", &OnAwayFromBehaviour::onAwayFrom)
      .Method("_CheckAway", &OnAwayFromBehaviour::_CheckAway);
});
}  // namespace

}  // namespace brimble
