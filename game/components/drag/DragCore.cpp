// The drag cycle.
#include "game/components/drag/DragCore.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/files/Log.h"
#include "engine/files/Resources.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiCamera.h"
#include "game/framework/DelayExtend.h"
#include "game/framework/GameController.h"
#include "game/framework/TestOutSide.h"

namespace brimble {

// Depth is left out, so objects on different z planes can still meet. The drop rules compare this
// with successDis.
float DistanceXY(const SceneObject& a, const SceneObject& b) {
  return (a.WorldPosition().xy() - b.WorldPosition().xy()).Length();
}

void DragCore::Awake() {
  TouchEventBehaviour::Awake();
  initParnet = Object()->Parent();
  // Home and parent are taken before any press can move the object under the carrier, so both
  // describe its placement in the level.
  TakeHome();
  if (!moveWithParent) return;
  std::string error;
  const SceneObject* base = Resources::LoadPrefab("MoveBase", &error);
  if (!base) {
    // Content error: without its carrier the object is dragged by its pivot instead.
    Log::Error("Drag", "no carrier template \"MoveBase\": " + error);
    moveWithParent = false;
    return;
  }
  moveParent = Scene::Get().Instantiate(*base, Object()->Parent());
}

Vec2 DragCore::PointerWorld() const {
  const Vec2 px = Input::MousePosition();
  if (const UiCamera* cam = uicamera.get()) return cam->ScreenToWorld({px.x, px.y, 0}).xy();
  return UiSpace::ScreenToWorld(px);
}

void DragCore::OnPointerDown(const PointerEventData& e) {
  TouchEventBehaviour::OnPointerDown(e);
  SceneObject* carrier = moveParent.get();
  if (!moveWithParent || !carrier) return;
  const Vec2 p = PointerWorld();
  // The carrier must reach the pointer before the object is hung on it. Parenting with world
  // placement kept then freezes the grab offset: a press 0.3 to the right of the pivot keeps the
  // pivot 0.3 to the left of the carrier.
  carrier->SetWorldPosition({p.x, p.y, Object()->WorldPosition().z});
  Object()->SetParent(carrier, true);
}

void DragCore::Update() {
  if (!mouseDown || !GameController::gaming) return;
  if (btnDisable) {
    disabletimer += Time::deltaTime;
    if (disabletimer > 0.2f) {
      disabletimer = 0;
      if (Button* b = Object()->GetComponent<Button>()) b->SetInteractable(false);
    }
  }
  Vec2 p = PointerWorld();
  if (clamp) {
    // std::clamp requires low <= high, so the upper bound is raised to the lower one if the bounds
    // are inverted, and the point then lands on min.
    p.x = std::clamp(p.x, TestOutSide::min.x, std::max(TestOutSide::min.x, TestOutSide::max.x));
    p.y = std::clamp(p.y, TestOutSide::min.y, std::max(TestOutSide::min.y, TestOutSide::max.y));
  }
  SceneObject* moved = moveWithParent && moveParent ? moveParent.get() : Object();
  const Vec3 from = moved->WorldPosition();
  const Vec3 to{p.x, p.y, Object()->WorldPosition().z};
  // Each frame closes deltaTime * 20 of the remaining gap: at 0.02 s that is 0.4, so a gap of 1
  // becomes 0.6, then 0.36. The cap at 1 keeps frames longer than 0.05 s from overshooting.
  moved->SetWorldPosition(Lerp(from, to, std::min(1.f, Time::deltaTime * 20.f)));
}

void DragCore::PutBack() {
  if (SceneObject* parent = initParnet.get()) Object()->SetParent(parent, true);
  Object()->SetAsLastSibling();
}

void DragCore::ScheduleReenable() {
  if (!btnDisable) return;
  disabletimer = 0;
  Ref<Button> button = Object()->GetComponent<Button>();
  // The callback holds a handle, not a raw pointer, because the button can be destroyed during the
  // half second.
  DelayExtend::Delay(this, 0.5f, [button] {
    if (Button* b = button.get()) b->SetInteractable(true);
  });
}

void DragCore::OnPointerUp(const PointerEventData& e) {
  // A drag already ended by StopMove has nothing left to drop.
  const bool dragging = mouseDown;
  TouchEventBehaviour::OnPointerUp(e);
  if (!dragging) return;
  // The parent must be restored before the drop rule, since a tween home uses an anchored position
  // recorded under initParnet.
  PutBack();
  if (DropBeforeReenable()) {
    DropRule();
    ScheduleReenable();
  } else {
    ScheduleReenable();
    DropRule();
  }
}

void DragCore::StopMove() {
  // With mouseDown clear, Update stops following and the later release returns before DropRule.
  mouseDown = false;
  if (SceneObject* parent = initParnet.get()) Object()->SetParent(parent, true);
}

namespace {
const TypeRegistration<DragCore> reg("DragCore", [](auto& t) {
  t.Field("moveWithParent", &DragCore::moveWithParent)
      .Field("clamp", &DragCore::clamp)
      .Field("btnDisable", &DragCore::btnDisable)
      .Field("disabletimer", &DragCore::disabletimer)
      .Field("initParnet", &DragCore::initParnet)
      .Field("moveParent", &DragCore::moveParent)
      .Method("StopMove", &DragCore::StopMove);
});
}  // namespace

}  // namespace brimble
