// Button: a clickable element. Runs onClick (scene bindings, then listeners added by code) when
// pressed and released on it while interactable; darkens while pressed and greys out while not
// interactable.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/EventList.h"
#include "engine/ui/PointerEvents.h"

namespace brimble {

class Button : public Extends<Button, Component>,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler {
 public:
  bool interactable = true;
  EventList onClick;

  void SetInteractable(bool on);
  bool IsInteractable() const { return interactable; }
  bool IsPressed() const { return pressed_; }
  // Runs the click as if the player had clicked it (only while interactable).
  void Click();

  // Tint factor for graphics on this object: pressed darkens, not interactable greys.
  Color Look() const;

  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void OnPointerClick(const PointerEventData& e) override;
  void OnDisable() override;

 private:
  bool pressed_ = false;
};

}  // namespace brimble
