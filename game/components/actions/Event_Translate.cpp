/*
 * Adds velocity times frame time to the anchored position on each Update while the flag is set. It
 * has no target or limit, so the slide goes on until the flag is cleared.
 */
#include "game/components/actions/Event_Translate.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UiRect.h"

namespace brimble {

namespace {
const TypeRegistration<Event_Translate> reg("Event_Translate", [](auto& t) {
  t.Field("vel", &Event_Translate::vel)
      .Field("move", &Event_Translate::move)
      .Method("_Move", &Event_Translate::_Move)
      .Method("_Stop", &Event_Translate::_Stop);
});
}  // namespace

void Event_Translate::Awake() {
  rect = Object()->GetComponent<UiRect>();
}

void Event_Translate::_Move() {
  if (!missing_.Check(rect.get() != nullptr, *this, "UI rectangle")) return;
  move = true;
}

void Event_Translate::_Stop() {
  move = false;
}

void Event_Translate::Update() {
  UiRect* r = rect.get();
  if (!move || !r) return;
  // Scaling by the frame time keeps the pace independent of the frame rate: 100 units per second
  // over a 0.02 s frame moves 2 units.
  r->SetAnchoredPosition(r->AnchoredPosition() + vel * Time::deltaTime);
}

}  // namespace brimble
