// The pinch recogniser: put it on a UI object and it reports, each frame two fingers pinch, the
// change in their distance in screen pixels (positive when they spread). On a desktop the mouse
// wheel pinches: one step away from the player is kWheelStepPixels of spreading.
#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace brimble {

class SceneObject;

class PinchGesture : public Extends<PinchGesture, Component> {
 public:
  static constexpr float kWheelStepPixels = 20.f;  // pixels of pinch per wheel step

  // Editor field. When set, a pinch counts only if both fingers are over this object's drawn
  // rectangle when the second one goes down (they may leave it afterwards), and the wheel only
  // when the pointer is over it. When clear, any pinch anywhere counts.
  bool overObjectOnly = true;

  using StepFn = std::function<void(float step)>;  // step: screen pixels, signed
  using ListenerId = int;
  // `owner`, when given, is the component the listener belongs to: the listener is dropped
  // once that component is destroyed, so it never runs on a dead object.
  ListenerId AddPinchListener(StepFn fn, Component* owner = nullptr);
  void RemovePinchListener(ListenerId id);
  void SetOverObjectOnly(bool on) { overObjectOnly = on; }

  bool Pinching() const { return pinching_; }  // two fingers are pinching this object now
  int FingerA() const { return fingerA_; }     // ids of the pinching fingers, -1 when none
  int FingerB() const { return fingerB_; }

  void OnEnable() override;
  void OnDisable() override;

  // Runs every enabled recogniser once for this frame's input. The frame runs it in step 2, after
  // the pointer events; tests may too.
  static void RecogniseAll();

 private:
  void Recognise();
  void Emit(float step);
  bool Over(Vec2 screenPx) const;

  struct Listener {
    ListenerId id;
    StepFn fn;
    Ref<Component> owner;
    bool owned;
  };
  std::vector<Listener> listeners_;
  ListenerId nextId_ = 1;
  bool pinching_ = false;
  int fingerA_ = -1, fingerB_ = -1;
  float lastDistance_ = 0;
};

}  // namespace brimble
