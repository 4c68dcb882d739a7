// AudioSource: the component side of the audio service. It keeps only its main voice's id; the
// service owns the voices and times them.
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioInternal.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/files/Log.h"

namespace brimble {
namespace {

// The strings are the names the registry knows these members by, so renaming a C++ member need not
// change its string.
const TypeRegistration<AudioSource> reg("AudioSource", [](auto& t) {
  t.Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("loop", &AudioSource::loop)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Field("mute", &AudioSource::mute)
      .Field("stream", &AudioSource::stream)
      .Method("Play", &AudioSource::Play)
      .Method("Stop", &AudioSource::Stop)
      .Method("Pause", &AudioSource::Pause)
      .Method("UnPause", &AudioSource::UnPause)
      .Method("SetVolume", &AudioSource::SetVolume)
      .Method("SetMute", &AudioSource::SetMute);
});

}  // namespace

// StartVoice was given this object's address as owner, so its voices must end before that address
// goes stale.
AudioSource::~AudioSource() {
  audio_detail::StopVoices(this);
}

// Sounds belong to live, active sources: a template or a hidden object plays nothing.
static bool CanPlay(const AudioSource& s) {
  const SceneObject* o = s.Object();
  return o && o->IsLive() && !o->IsDestroying() && s.IsActiveAndEnabled();
}

// The check comes before anything is stopped, so a refused Play leaves the current main voice and
// its id as they were.
void AudioSource::Play() {
  if (!CanPlay(*this)) {
    Log::Warn("Audio", "cannot play \"" + clip.path + "\" on an inactive source" +
                           (Object() ? " at " + Object()->Path() : std::string()));
    return;
  }
  // Only the old main voice ends here; one-shots keep sounding. Stopping it first keeps a source
  // to one main voice.
  audio_detail::StopVoice(main_);
  // Loop and stream are passed as they stand now, so changing the fields later waits for the next
  // Play. An empty or unreadable clip leaves main_ at 0.
  main_ = audio_detail::StartVoice(this, clip, loop, 1.f, true, stream);
}

void AudioSource::Stop() {
  audio_detail::StopVoices(this);
  main_ = 0;
}

void AudioSource::Pause() {
  audio_detail::PauseVoices(this, true);
}
void AudioSource::UnPause() {
  audio_detail::PauseVoices(this, false);
}

void AudioSource::PlayOneShot(const AudioClip& c, float volumeScale) {
  if (!CanPlay(*this)) {
    Log::Warn("Audio", "cannot play \"" + c.path + "\" on an inactive source" +
                           (Object() ? " at " + Object()->Path() : std::string()));
    return;
  }
  // The returned id is dropped, so a one-shot can only be stopped, paused or made louder through
  // the calls that take the owner.
  audio_detail::StartVoice(this, c, false, volumeScale, false);
}

bool AudioSource::IsPlaying() const {
  return audio_detail::State(main_).playing;
}
bool AudioSource::IsPaused() const {
  return audio_detail::State(main_).paused;
}
float AudioSource::Time() const {
  return static_cast<float>(audio_detail::State(main_).time);
}
float AudioSource::Length() const {
  // This measures the clip field, not the voice: after SetClip during playback, Time still follows
  // the old clip.
  return Audio::ClipLength(clip);
}
int AudioSource::VoiceCount() const {
  return audio_detail::CountVoices(this);
}
int AudioSource::MixerVolume() const {
  return audio_detail::MixerVolume(main_);
}

void AudioSource::SetVolume(float v) {
  // A value of 1.5 is stored as 1. Writing the field directly skips both this clamp and the
  // refresh of sounding voices.
  volume = std::clamp(v, 0.f, 1.f);
  audio_detail::RefreshVolumes(this);
}

void AudioSource::SetMute(bool on) {
  mute = on;
  audio_detail::RefreshVolumes(this);
}

void AudioSource::OnEnable() {
  // Play repeats the CanPlay test, so the source must already count as active and enabled when
  // this runs.
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
  Stop();
}
void AudioSource::OnDestroy() {
  Stop();
}

}  // namespace brimble
