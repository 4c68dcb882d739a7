// TouchEventBehaviour: base of the components that react to the pointer on their own object
// (swipes, holds and every drag). It takes its UI rectangle and the UI camera on creation and
// tracks whether the pointer is held down on the object; three code hooks follow the pointer
// events for code that wants them.
#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/PointerEvents.h"

namespace brimble {

class UiRect;
class UiCamera;

class TouchEventBehaviour : public Extends<TouchEventBehaviour, Component>,
                            public IPointerDownHandler,
                            public IPointerUpHandler,
                            public IPointerClickHandler {
 public:
  Ref<UiRect> rect;               // own UI rectangle, taken on creation
  Ref<UiCamera> uicamera;         // camera of "[Scenes]/UI_Camera", taken on creation; may be none
  bool mouseDown = false;         // between a press on the object and its release
  std::function<void()> onClick;  // code hook on click (never set by the toolkit itself)
  std::function<void()> onMouseDown;  // code hook on press
  std::function<void()> onMouseUp;    // code hook on release

  void Awake() override;  // takes rect and uicamera
  void Start() override {}
  void OnPointerClick(const PointerEventData& e) override;
  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void OnDisable() override;  // clears the three hooks
  void OnDestroy() override;  // clears the three hooks

 protected:
  void ClearHooks();
};

}  // namespace brimble
