// Inside the audio service: the voices that AudioSource starts and steers. Only engine/audio
// includes this.
#pragma once
#include <cstdint>

#include "engine/core/Assets.h"

namespace brimble {
class AudioSource;
}

namespace brimble::audio_detail {

struct VoiceState {
  bool exists = false;
  bool playing = false;  // sounding: not paused, not finished
  bool paused = false;
  double time = 0;   // seconds into the clip
  int channel = -1;  // mixer channel, -1 when silent or streamed
  bool streamed = false;  // sounding through the mixer's music stream
};

// Starts `clip` for `owner`; returns a voice id (0 when the clip is empty or unreadable).
// `stream` plays it through the music stream when that is free, else as a decoded effect.
uint32_t StartVoice(AudioSource* owner, const AudioClip& clip, bool loop, float volumeScale,
                    bool main, bool stream = false);
void StopVoice(uint32_t id);
void StopVoices(const AudioSource* owner);
void PauseVoices(const AudioSource* owner, bool paused);
void RefreshVolumes(const AudioSource* owner);
int CountVoices(const AudioSource* owner);  // not finished
VoiceState State(uint32_t id);
int MixerVolume(uint32_t id);

}  // namespace brimble::audio_detail
