// Shake recognition.
#include "game/components/triggers/OnMobileShakeBehaviour.h"

#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "game/audio/VibratorManager.h"

namespace brimble {

// Turns frame-to-frame accelerometer changes into two clocks: timer gathers shaking time and
// resettimer measures the calm since. Each frame advances one of them by Time::deltaTime. Once
// timer passes targetTimer, the haptic is triggered and then the list is invoked.
void OnMobileShakeBehaviour::Update() {
  m_newAcceleration = Input::Acceleration();
  // Must come before the old reading is overwritten, or the change would come out as zero.
  m_detalAcceleration = m_newAcceleration - m_oldAcceleration;
  m_oldAcceleration = m_newAcceleration;
  const Vec3 d = m_detalAcceleration;
  // The comparison is signed, so with a limit of 0.8 a jump from 0.1 to 1.0 counts, while the drop
  // back, -0.9, is a calm frame.
  if (d.x > m_checkValue || d.y > m_checkValue || d.z > m_checkValue) {
    resettimer = 0;
    timer += Time::deltaTime;
    if (timer > targetTimer) {
      // Starting from zero makes a repeating trigger wait for another full targetTimer of shaking.
      timer = 0;
      // This replaces the configured duration, so firing again needs targetTimer to be assigned
      // anew.
      if (once) targetTimer = 1e10f;  // never reached again
      VibratorManager::Trigger(4);    // the Success haptic
      onShake.Invoke();
    }
  } else {
    resettimer += Time::deltaTime;
    // Short calm spells, such as the falling half of a shake, leave timer intact: at 0.1 s a
    // frame, one calm frame keeps it and three clear it.
    if (resettimer > 0.2f) {
      timer = 0;
      resettimer = 0;
    }
  }
}

namespace {
const TypeRegistration<OnMobileShakeBehaviour> reg("OnMobileShakeBehaviour", [](auto& t) {
  t.Field("once", &OnMobileShakeBehaviour::once)
      .Field("targetTimer", &OnMobileShakeBehaviour::targetTimer)
      .Field("timer", &OnMobileShakeBehaviour::timer)
      .Field("resettimer", &OnMobileShakeBehaviour::resettimer)
      .Field("onShake", &OnMobileShakeBehaviour::onShake)
      .Field("m_checkValue", &OnMobileShakeBehaviour::m_checkValue)
      .Field("m_detalAcceleration", &OnMobileShakeBehaviour::m_detalAcceleration)
      .Field("m_oldAcceleration", &OnMobileShakeBehaviour::m_oldAcceleration)
      .Field("m_newAcceleration", &OnMobileShakeBehaviour::m_newAcceleration);
});
}  // namespace

}  // namespace brimble
