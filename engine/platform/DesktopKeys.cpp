/*
 * Turns one frame's key presses into window, help and debug toggles, then hands shaking and tilt
 * back to Input, so that the keys reach the game as device motion.
 */
#include "engine/platform/DesktopKeys.h"

#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/platform/App.h"

namespace brimble {

void DesktopKeys::Update(float realSeconds, const std::optional<Vec3>& sensor) {
  if (Input::GetKeyDown(Key::F11)) App::ToggleFullscreen();
  if (Input::GetKeyDown(Key::F3)) Physics::SetShowVolumes(!Physics::ShowVolumes());
  if (Input::GetKeyDown(Key::H) || Input::GetKeyDown(Key::F1))
    App::SetHelpVisible(!App::HelpVisible());
  if (App::HelpVisible() && Input::PressSwallowed())
    App::SetHelpVisible(false);  // a tap puts it away
  if (Input::GetKeyDown(Key::F2) && App::DebugRun()) App::SetDebugVisible(!App::DebugVisible());
  // One step a press: with the list open in full screen, the first Esc closes the list and the
  // second leaves full screen.
  if (Input::GetKeyDown(Key::Escape)) {
    if (App::HelpVisible())
      App::SetHelpVisible(false);
    else if (App::Fullscreen())
      App::ToggleFullscreen();
  }
  if (Input::GetKeyDown(Key::S)) Input::Shake(kShakeTap);
  if (Input::GetKey(Key::S)) Input::Shake(kShakeHoldExtra);

  tilt_.Update(realSeconds, Input::GetKey(Key::Left), Input::GetKey(Key::Right),
               Input::GetKey(Key::Up), Input::GetKey(Key::Down));
  // Without a sensor, or while the keys' tilt is not upright, the keys' gravity counts.
  Input::SetDeviceTilt(sensor && tilt_.Upright() ? *sensor : tilt_.Gravity());
}

}  // namespace brimble
