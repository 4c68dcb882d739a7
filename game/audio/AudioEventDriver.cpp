// Playback progress and completion reports for an audio source.
#include "game/audio/AudioEventDriver.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

namespace brimble {

namespace {
// Turns the polled state of an audio source into callbacks. The chainable helpers find or add a
// driver on the source's object and store a handler in it, and Update then compares the source's
// time with its length and calls the handlers.
const TypeRegistration<AudioEventDriver> reg("AudioEventDriver", [](auto&) {});
}  // namespace

void AudioEventDriver::Update() {
  AudioSource* s = audiosource.get();
  if (!s) return;
  const float length = s->Length();
  if (onUpdate && s->IsPlaying() && length > 0) onUpdate(s->Time() / length);
  // The length test keeps a source at time 0 with length 0 from counting as finished.
  const bool atEnd = length > 0 && s->Time() == length;
  if (!atEnd) {
    completeReported_ = false;
    return;
  }
  // With no handler set the flag stays false, so a handler attached after the clip has ended is
  // still called on the next update.
  if (onComplete && !completeReported_) {
    completeReported_ = true;
    auto handler = onComplete;  // the handler may replace itself
    handler();
  }
}

AudioEventDriver* AudioExtend::GetAudioEventDriver(AudioSource* source) {
  if (!source) return nullptr;
  SceneObject* o = source->Object();
  // Reusing the driver lets OnUpdate and OnComplete share it; a call for another source on the
  // same object moves both handlers to that source.
  if (auto* d = o->GetComponent<AudioEventDriver>()) return d;
  return o->AddComponent<AudioEventDriver>();
}

AudioSource* AudioExtend::PlayClip(AudioSource* source, const AudioClip& clip) {
  if (!source) return nullptr;
  source->SetClip(clip);
  source->Play();
  return source;
}

AudioSource* AudioExtend::Volume_Change(AudioSource* source, float volume) {
  if (source) source->SetVolume(volume);
  return source;
}

AudioSource* AudioExtend::OnUpdate(AudioSource* source, std::function<void(float)> handler) {
  if (AudioEventDriver* d = GetAudioEventDriver(source)) {
    d->audiosource = source;
    d->onUpdate = std::move(handler);
  }
  return source;
}

AudioSource* AudioExtend::OnComplete(AudioSource* source, std::function<void()> handler) {
  if (AudioEventDriver* d = GetAudioEventDriver(source)) {
    d->audiosource = source;
    d->onComplete = std::move(handler);
  }
  return source;
}

}  // namespace brimble
