// AudioSource: a component that plays clips on its scene object. One main clip (Play, Stop,
// Pause, UnPause, looping or not) plus any number of overlapping one-shots (PlayOneShot).
// Disabling or deactivating the source stops everything it plays; activating a source with
// playOnAwake plays its clip from the start, in the enable step. Destroying it stops its sounds.
#pragma once
#include <cstdint>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"

namespace brimble {

class AudioSource : public Extends<AudioSource, Component> {
 public:
  // Editor fields.
  AudioClip clip;           // "sounds/music"
  float volume = 1;         // 0..1
  bool loop = false;        // read when the clip starts playing
  bool playOnAwake = true;  // play `clip` each time the source becomes active and enabled
  bool mute = false;        // silent, but time still runs
  // Music: the clip is read and decoded a little at a time as it plays, through the mixer's one
  // music stream, instead of being decoded whole into memory when it starts. Read when the clip
  // starts; while another source holds the stream the clip plays decoded, as an effect would.
  bool stream = false;

  ~AudioSource() override;

  void Play();   // (re)starts `clip` from its beginning
  void Stop();   // stops the clip and every one-shot; Time() goes back to 0
  void Pause();  // holds the clip and one-shots where they are
  void UnPause();
  void PlayOneShot(const AudioClip& c, float volumeScale = 1);  // overlaps whatever plays
  bool IsPlaying() const;  // the main clip is sounding (not paused, not finished)
  bool IsPaused() const;
  // Playback position of the main clip in seconds. After a clip that does not loop has played
  // out it reads the clip's length exactly until the next Play or Stop.
  float Time() const;
  float Length() const;     // length of `clip` in seconds
  int VoiceCount() const;   // main clip and one-shots still going
  void SetVolume(float v);  // applies at once to everything this source plays
  void SetMute(bool on);
  void SetClip(AudioClip c) { clip = std::move(c); }
  float EffectiveVolume() const { return mute ? 0.f : volume; }
  // The mixer's volume (0..128) on the main clip's channel; -1 without a device or channel.
  int MixerVolume() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  uint32_t main_ = 0;  // voice id of the main clip, 0 for none
};

}  // namespace brimble
