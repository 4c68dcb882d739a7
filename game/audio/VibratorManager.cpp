// The haptics switch and feedback entry point.
#include "game/audio/VibratorManager.h"

#include <string>

#include "engine/core/TypeRegistry.h"
#include "engine/files/Log.h"
#include "engine/files/SettingsStore.h"
#include "engine/platform/Device.h"
#include "engine/platform/plugins/Haptics.h"

namespace brimble {

namespace {
constexpr const char* kKey = "VibratorEnable";
const TypeRegistration<VibratorManager> reg("VibratorManager", [](auto&) {});
}  // namespace

void VibratorManager::Awake() {
  // Any stored value but 1 reads as off, and is rewritten as 0 right here.
  VibratorEnable(SettingsStore::Get().GetInt(kKey, 1) == 1);
}

void VibratorManager::VibratorEnable(bool on) {
  vibratorEnable = on;
  SettingsStore::Get().SetInt(kKey, on ? 1 : 0);
  auto listeners = OnSwitch;  // a listener may bind another
  for (auto& l : listeners) l(on);
}

void VibratorManager::Switch() {
  VibratorEnable(!vibratorEnable);
}

void VibratorManager::BindEvent(SwitchListener actionEvent) {
  OnSwitch.push_back(std::move(actionEvent));
  auto listeners = OnSwitch;
  for (auto& l : listeners) l(vibratorEnable);
}

void VibratorManager::Trigger(int level) {
  if (!vibratorEnable) {
    Log::Line("[VibratorManager]:VibratorEnable==False");
    return;
  }
  Haptics::Play(level);
  Log::Line("[VibratorManager]:Trigger" + std::to_string(level));
}

}  // namespace brimble

namespace brimble {

bool VibratorManager::IsiPad() {
  return Device::Model().find("iPad") != std::string::npos;
}

}  // namespace brimble
