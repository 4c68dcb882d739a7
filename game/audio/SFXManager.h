// SFXManager: plays the short sound effects by number (0 = button press, 1 = level completed).
// SFXManager::Play is the entry point every button handler calls.
#pragma once
#include <set>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "game/audio/SoundManagerBase.h"

namespace brimble {

class SFXManager : public Extends<SFXManager, SoundManagerBase<SFXManager>> {
 public:
  std::vector<AudioClip> clip_list;  // the effects, indexed by effect number

  void Awake() override;  // type SFX; the source neither plays on activation nor loops

  // Plays effect `index` when an SFXManager exists; otherwise nothing happens.
  static void Play(int index);
  // Plays effect `index` once on the effects source (effects overlap), then logs
  // "AudioManager:PlaySFX<clip name>". An index outside the list plays nothing.
  void PlayClip(int index);
  // Plays the effect whose clip name is `name`, as PlayClip does. A name not in the list plays
  // nothing and logs one warning per name, so a misspelt sound in a level is found without a
  // line on every tap.
  void PlayNamed(const std::string& name);

 private:
  std::set<std::string> unknown_;  // names already reported
};

}  // namespace brimble
