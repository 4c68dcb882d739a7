// The shared pointer base of the triggers and drags.
#include "game/components/triggers/TouchEventBehaviour.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UiCamera.h"
#include "engine/ui/UiRect.h"

namespace brimble {

// Gives derived pointer components a cached UiRect and UI camera, a pressed flag and three
// optional callbacks. Awake does the lookups; the press and release handlers update mouseDown and
// then run their hook. Disabling or destroying the component drops the hooks, so they must be
// assigned again after it is re-enabled.
void TouchEventBehaviour::Awake() {
  rect = Object()->GetComponent<UiRect>();
  // Found by scene path, so renaming or moving that object leaves uicamera null.
  SceneObject* cam = Scene::Get().Find("[Scenes]/UI_Camera");
  uicamera = cam ? cam->GetComponent<UiCamera>() : nullptr;
}

void TouchEventBehaviour::OnPointerClick(const PointerEventData&) {
  if (onClick) onClick();
}

void TouchEventBehaviour::OnPointerDown(const PointerEventData&) {
  // Set before the hook runs, so the hook already sees the pressed state.
  mouseDown = true;
  if (onMouseDown) onMouseDown();
}

void TouchEventBehaviour::OnPointerUp(const PointerEventData&) {
  mouseDown = false;
  if (onMouseUp) onMouseUp();
}

void TouchEventBehaviour::OnDisable() {
  ClearHooks();
}

void TouchEventBehaviour::OnDestroy() {
  ClearHooks();
}

// The handlers test a hook before calling it, so pointer events after this simply skip the empty
// ones.
void TouchEventBehaviour::ClearHooks() {
  onClick = nullptr;
  onMouseDown = nullptr;
  onMouseUp = nullptr;
}

namespace {
const TypeRegistration<TouchEventBehaviour> reg("TouchEventBehaviour", [](auto& t) {
  t.Field("rect", &TouchEventBehaviour::rect)
      .Field("uicamera", &TouchEventBehaviour::uicamera)
      .Field("mouseDown", &TouchEventBehaviour::mouseDown);
});
}  // namespace

}  // namespace brimble
