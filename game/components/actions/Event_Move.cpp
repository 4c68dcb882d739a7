/*
 * Moves a UI rectangle from Update while a flag is set, which _Move raises and _Stop clears. Awake
 * has to run first, since it finds the rectangle and records the start of the constant-pace move.
 * Arriving does not clear the flag, so the position is written every frame until _Stop.
 */
#include "game/components/actions/Event_Move.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UiRect.h"

namespace brimble {

namespace {
const TypeRegistration<Event_Move> reg("Event_Move", [](auto& t) {
  t.Field("targetAnchor", &Event_Move::targetAnchor)
      .Field("speed", &Event_Move::speed)
      .Field("move", &Event_Move::move)
      .Field("constSpd", &Event_Move::constSpd)
      .Field("rectAnchor", &Event_Move::rectAnchor)
      .Field("constMoveTimer", &Event_Move::constMoveTimer)
      .Method("_Move", &Event_Move::_Move)
      .Method("_Stop", &Event_Move::_Stop);
});

Vec2 LerpClamped(Vec2 a, Vec2 b, float t) {
  t = std::clamp(t, 0.f, 1.f);
  return a + (b - a) * t;
}
}  // namespace

void Event_Move::Awake() {
  rect = Object()->GetComponent<UiRect>();
  if (UiRect* r = rect.get()) rectAnchor = r->AnchoredPosition();
}

void Event_Move::_Move() {
  if (!missing_.Check(rect.get() != nullptr, *this, "UI rectangle")) return;
  move = true;
}

void Event_Move::_Stop() {
  move = false;
}

void Event_Move::Update() {
  UiRect* r = rect.get();
  if (!move || !r) return;
  if (constSpd) {
    // At speed 0.5 this reaches 1 after two seconds, and the clamp then holds the target.
    constMoveTimer += Time::deltaTime * speed;
    r->SetAnchoredPosition(LerpClamped(rectAnchor, targetAnchor, constMoveTimer));
  } else {
    // At speed 2 and a 0.1 s frame, a gap of 100 becomes 80, then 64.
    r->SetAnchoredPosition(
        LerpClamped(r->AnchoredPosition(), targetAnchor, Time::deltaTime * speed));
  }
}

}  // namespace brimble
