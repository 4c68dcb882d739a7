/*
 * Places the object at pos in one step, through two registered methods that read the same field in
 * different spaces.
 */
#include "game/components/actions/Event_ChangePos.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UiRect.h"

namespace brimble {

namespace {
const TypeRegistration<Event_ChangePos> reg("Event_ChangePos", [](auto& t) {
  t.Field("pos", &Event_ChangePos::pos)
      .Method("_ToAnchorPos", &Event_ChangePos::_ToAnchorPos)
      .Method("_ToTransform", &Event_ChangePos::_ToTransform);
});
}  // namespace

void Event_ChangePos::_ToAnchorPos() {
  auto* rect = Object()->GetComponent<UiRect>();
  // Without a UiRect the call ends here and the object stays put; _ToTransform needs no such
  // component.
  if (!missing_.Check(rect != nullptr, *this, "UI rectangle")) return;
  rect->SetAnchoredPosition(pos.xy());
}

void Event_ChangePos::_ToTransform() {
  Object()->SetWorldPosition(pos);
}

}  // namespace brimble
