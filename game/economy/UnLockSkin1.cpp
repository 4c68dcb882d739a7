// The arming taps of the hidden test gesture.
#include "game/economy/UnLockSkin1.h"

#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

namespace brimble {

namespace {
const TypeRegistration<UnLockSkin1> reg("UnLockSkin1", [](auto& t) {
  t.Field("tapCount", &UnLockSkin1::tapCount).Field("tapWindow", &UnLockSkin1::tapWindow);
});
}  // namespace

void UnLockSkin1::OnPointerDown(const PointerEventData&) {
  // Each tap restarts the window, so the limit is on the gap between taps: at the defaults, taps
  // 0.3 s apart arm on the fifth, 1.2 s after the first.
  timer = tapWindow;
  clickcount += 1;
  if (clickcount >= static_cast<float>(tapCount)) unlock = true;
}

void UnLockSkin1::Update() {
  if (timer > 0) timer -= Time::deltaTime;
  if (timer <= 0) clickcount = 0;
}

}  // namespace brimble
