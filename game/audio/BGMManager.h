// BGMManager: plays the looping music. Its object is deactivated while a rewarded video plays,
// which stops the music; reactivated, the source starts the track again from the beginning.
#pragma once
#include <vector>

#include "engine/core/Assets.h"
#include "game/audio/SoundManagerBase.h"

namespace brimble {

class BGMManager : public Extends<BGMManager, SoundManagerBase<BGMManager>> {
 public:
  std::vector<AudioClip> bgm_clip_list;  // the music tracks; track 0 is the game's music

  void Awake() override;  // type BGM; the source plays on activation and loops; plays track 0

  // Plays track `index` when a BGMManager exists.
  static void PlayBgmClip(int index);
  // Makes track `index` the source's clip, starts it and logs "AudioManager:PlayBgm<clip name>".
  // An index outside the list changes nothing.
  void PlayBgm(int index);
};

}  // namespace brimble
