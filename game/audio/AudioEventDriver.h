// AudioEventDriver: watches one audio source and reports its playback progress (0..1) and the
// end of its clip. Added on demand by AudioExtend to the source's object.
#pragma once
#include <functional>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace brimble {

class AudioSource;

class AudioEventDriver : public Extends<AudioEventDriver, Component> {
 public:
  std::function<void(float)> onUpdate;  // playback time / clip length, while playing
  std::function<void()> onComplete;     // the clip has played to its end
  Ref<AudioSource> audiosource;         // the watched source

  void Update() override;

 private:
  // A source that has played out keeps reading its full length until played again; the end is
  // reported once per play-out, not on every one of those frames.
  bool completeReported_ = false;
};

// Chainable helpers on an audio source; each returns the source it was given.
struct AudioExtend {
  static AudioEventDriver* GetAudioEventDriver(AudioSource* source);  // adds one if none
  static AudioSource* PlayClip(AudioSource* source, const AudioClip& clip);
  static AudioSource* Volume_Change(AudioSource* source, float volume);
  // The driver watches `source` and reports to `handler`, replacing an earlier handler.
  static AudioSource* OnUpdate(AudioSource* source, std::function<void(float)> handler);
  static AudioSource* OnComplete(AudioSource* source, std::function<void()> handler);
};

}  // namespace brimble
