// The sound switch.
#include "game/audio/AudioManager.h"

#include "engine/core/TypeRegistry.h"
#include "engine/files/SettingsStore.h"
#include "game/audio/BGMManager.h"
#include "game/audio/SFXManager.h"

namespace brimble {

namespace {
// Keeps one static on/off state and pushes each write of it to the settings store, both players'
// sources and the listeners. Awake feeds the stored value through the same SoundOn call that
// Switch uses, so loading also applies and announces the state. The play calls only forward to the
// players and do not test the switch, since volume does the silencing.
constexpr const char* kKey = "SoundOn";
const TypeRegistration<AudioManager> reg("AudioManager", [](auto& t) {
  t.Field("sfxManager", &AudioManager::sfxManager)
      .Field("bgmManager", &AudioManager::bgmManager)
      .Method("PlaySFX", static_cast<void (AudioManager::*)(const std::string&)>(
                             &AudioManager::PlaySFX));
});
}  // namespace

void AudioManager::Awake() {
  Instance = this;
  // Any stored value but 1 reads as off and is rewritten as 0.
  SoundOn(SettingsStore::Get().GetInt(kKey, 1) == 1);
}

void AudioManager::SoundOn(bool on) {
  _soundon = on;
  SettingsStore::Get().SetInt(kKey, on ? 1 : 0);
  // Silenced, not stopped: the music runs on at volume 0 and is heard again where it is.
  const float volume = on ? 1.f : 0.f;
  // A player not linked here, or a missing manager, falls back to the player's own instance, so
  // the volume can still be applied.
  AudioManager* a = Instance.get();
  SFXManager* sfx = a && a->sfxManager ? a->sfxManager.get() : SFXManager::Instance();
  BGMManager* bgm = a && a->bgmManager ? a->bgmManager.get() : BGMManager::Instance();
  if (sfx)
    if (AudioSource* s = sfx->Source()) s->SetVolume(volume);
  if (bgm)
    if (AudioSource* s = bgm->Source()) s->SetVolume(volume);
  if (OnSwitch.empty()) return;
  // Iterating a copy keeps the loop valid when a listener calls BindEvent, which grows OnSwitch.
  auto listeners = OnSwitch;
  for (auto& l : listeners) l(on);
}

void AudioManager::Switch() {
  SoundOn(!_soundon);
}

void AudioManager::PlaySFX(int index) {
  if (AudioManager* a = Instance.get())
    if (SFXManager* s = a->sfxManager.get()) s->PlayClip(index);
}

void AudioManager::PlaySFX(const std::string& name) {
  if (SFXManager* s = sfxManager.get()) s->PlayNamed(name);
}

void AudioManager::PlayBgm(int index) {
  if (AudioManager* a = Instance.get())
    if (BGMManager* b = a->bgmManager.get()) b->PlayBgm(index);
}

void AudioManager::BindEvent(SwitchListener actionEvent) {
  OnSwitch.push_back(std::move(actionEvent));
  // Earlier listeners are called again too, so a listener must tolerate hearing the same state
  // twice.
  auto listeners = OnSwitch;
  for (auto& l : listeners) l(_soundon);
}

}  // namespace brimble
