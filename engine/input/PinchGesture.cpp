// The pinch recogniser: follows the two lowest fingers down, or the wheel on a desktop, and turns
// their change of distance into signed steps for its listeners.
#include "engine/input/PinchGesture.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"

namespace brimble {

namespace {

const TypeRegistration<PinchGesture> reg("PinchGesture", [](auto& t) {
  t.Field("overObjectOnly", &PinchGesture::overObjectOnly);
});

// Enabled recognisers in the order they were enabled; the Input hook visits a copy, so a
// listener may disable or destroy any of them.
std::vector<Ref<Component>>& LiveRecognisers() {
  static std::vector<Ref<Component>> list;
  return list;
}

}  // namespace

PinchGesture::ListenerId PinchGesture::AddPinchListener(StepFn fn, Component* owner) {
  const ListenerId id = nextId_++;
  listeners_.push_back({id, std::move(fn), Ref<Component>(owner), owner != nullptr});
  return id;
}

void PinchGesture::RemovePinchListener(ListenerId id) {
  std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

void PinchGesture::OnEnable() {
  LiveRecognisers().emplace_back(this);
}

void PinchGesture::OnDisable() {
  std::erase_if(LiveRecognisers(),
                [this](const Ref<Component>& r) { return !r || r.get() == this; });
  pinching_ = false;
  fingerA_ = fingerB_ = -1;
}

void PinchGesture::RecogniseAll() {
  const auto snapshot = LiveRecognisers();
  for (const auto& r : snapshot)
    if (auto* p = static_cast<PinchGesture*>(r.get()); p && p->IsActiveAndEnabled()) p->Recognise();
}

bool PinchGesture::Over(Vec2 px) const {
  if (!overObjectOnly) return true;
  return EventSystem::ScreenRectOf(*Object()).Contains(px);
}

void PinchGesture::Recognise() {
  // The two lowest fingers still down; a finger lifted this frame ends the pinch.
  const Touch* a = nullptr;
  const Touch* b = nullptr;
  Touch touches[2];
  int found = 0;
  for (int i = 0, n = Input::TouchCount(); i < n && found < 2; ++i) {
    const Touch t = Input::GetTouch(i);
    if (t.phase == Touch::Phase::Ended) continue;
    touches[found++] = t;
  }
  if (found == 2) {
    a = &touches[0];
    b = &touches[1];
  }

  if (pinching_ && (!a || a->fingerId != fingerA_ || b->fingerId != fingerB_)) {
    pinching_ = false;  // a finger of the pair lifted: a new pair must start over
    fingerA_ = fingerB_ = -1;
  }
  if (a && !pinching_) {
    // Starts on the first frame two fingers are down; both must be over the object then.
    const bool fresh = a->phase == Touch::Phase::Began || b->phase == Touch::Phase::Began;
    if (fresh && Over(a->position) && Over(b->position)) {
      pinching_ = true;
      fingerA_ = a->fingerId;
      fingerB_ = b->fingerId;
      lastDistance_ = (b->position - a->position).Length();
    }
  } else if (a && pinching_) {
    const float d = (b->position - a->position).Length();
    const float step = d - lastDistance_;
    lastDistance_ = d;
    if (step != 0) Emit(step);
  }

  const float wheel = Input::WheelDelta();
  if (wheel != 0 && !pinching_ && Over(Input::WheelPosition())) Emit(wheel * kWheelStepPixels);
}

void PinchGesture::Emit(float step) {
  std::erase_if(listeners_, [](const Listener& l) { return l.owned && !l.owner; });
  // A listener may add or remove listeners: call a copy.
  const auto current = listeners_;
  for (const auto& l : current) {
    if (l.owned && !l.owner) continue;
    if (!IsActiveAndEnabled()) return;
    l.fn(step);
  }
}

}  // namespace brimble
