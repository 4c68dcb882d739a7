// The audio service: clip loading (WAV and OGG, cached by path) and the mixer. With a device it
// plays through SDL_mixer; without one (headless runs, machines with no sound card) it runs
// silently with the same bookkeeping, so playback time, IsPlaying and clip lengths behave alike.
//
// Playback time advances with real frame time (Time::unscaledDeltaTime): sound does not slow down
// with the game's time scale. A sound started during a frame advances from the next frame on.
#pragma once
#include <functional>
#include <string>

#include "engine/core/Assets.h"

namespace brimble::Audio {

// Opens the mixer when `device` is true (the platform knows whether there is one). Failing to
// open is not an error for the game: it logs a warning and carries on silently. Returns whether
// sound now goes to a device. Sounds already playing carry on silently or audibly from here.
bool Open(bool device);
void Close();  // back to silent; clips decoded for the device are freed
// Calls `open` once, when a sound is next started with no device open, before the sound is
// placed (at once when sounds already play): the platform opens the device then, so a screen
// without sound never loads the mixer. nullptr disarms it.
void OpenDeviceOnFirstSound(std::function<void()> open);
bool HasDevice();
// Seconds into the clip on the mixer's music stream, as the mixer has it; -1 when none streams.
double StreamPosition();

// Length of a clip in seconds, read from the file (no device needed); 0 for an empty clip and
// for a missing or unreadable file, which logs one warning naming it.
float ClipLength(const AudioClip& clip);
bool ClipReadable(const AudioClip& clip);  // the file exists and its length could be read
void ClearCache();                         // forgets every clip (for tests and asset reloads)

int VoiceCount();       // sounds playing or paused, one-shots included (tests, debug overlay)
int PlayingChannels();  // mixer channels sounding right now; 0 without a device

// Advances every voice by this frame's real time. The frame runs it in its drawing step, after
// destruction, so a source destroyed this frame is already gone; nothing else needs to call it.
void Update();

}  // namespace brimble::Audio
