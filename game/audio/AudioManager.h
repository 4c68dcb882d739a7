// AudioManager: the one sound switch (persisted as "SoundOn") for music and effects together.
// Off keeps the music running at volume 0, so switching on again resumes it where it is.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace brimble {

class SFXManager;
class BGMManager;

class AudioManager : public Extends<AudioManager, Component> {
 public:
  using SwitchListener = std::function<void(bool)>;

  static inline Ref<AudioManager> Instance;  // the one audio manager
  static inline std::vector<SwitchListener>
      OnSwitch;                        // told about every switch write; never cleared
  static inline bool _soundon = true;  // the switch state

  Ref<SFXManager> sfxManager;  // the players on the same resource, set in the resource file
  Ref<BGMManager> bgmManager;

  // Creation: becomes Instance, reads "SoundOn" (default 1) and applies it to both players.
  void Awake() override;

  static bool SoundOn() { return _soundon; }
  // Stores the state, persists it as 1/0, sets both sources' volume to 1 or 0, notifies OnSwitch.
  static void SoundOn(bool on);
  static void Switch();            // SoundOn := not SoundOn
  static void PlaySFX(int index);  // the audio manager's effects player plays effect `index`
  // The effects player plays the effect whose clip is named `name` ("pop" for "sounds/pop"):
  // what a level's callback list binds, as <Call object="scene:[AudioManager]"
  // method="AudioManager.PlaySFX" arg="pop"/>. It goes through the same source as every other
  // effect, so the sound switch silences it too.
  void PlaySFX(const std::string& name);
  static void PlayBgm(int index);  // the audio manager's music player plays track `index`
  // Adds the listener, then tells every listener the current state.
  static void BindEvent(SwitchListener actionEvent);
};

}  // namespace brimble
