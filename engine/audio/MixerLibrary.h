// SDL_mixer, opened when sound is first wanted rather than linked: with its codecs (fluidsynth,
// jack, modplug, opus, vorbis, ...) it is fifteen libraries the first picture does not need.
// Without it the game plays silently.
#pragma once
#include <SDL_mixer.h>

namespace brimble {

// clang-format off
#define BRIMBLE_MIXER_FUNCTIONS(X)                                                          \
  X(Mix_Init) X(Mix_Quit) X(Mix_OpenAudio) X(Mix_CloseAudio) X(Mix_QuerySpec)               \
  X(Mix_AllocateChannels) X(Mix_LoadWAV) X(Mix_LoadMUS) X(Mix_FreeChunk) X(Mix_FreeMusic)   \
  X(Mix_PlayChannel) X(Mix_FadeInMusicPos) X(Mix_HaltChannel) X(Mix_HaltMusic) X(Mix_Pause) \
  X(Mix_Resume) X(Mix_Paused) X(Mix_PauseMusic) X(Mix_ResumeMusic) X(Mix_PausedMusic)       \
  X(Mix_Playing) X(Mix_PlayingMusic) X(Mix_Volume) X(Mix_VolumeMusic)                       \
  X(Mix_GetMusicPosition)
// clang-format on

// The functions by their own names: Mixer()->Mix_PlayChannel(...).
struct MixerLibrary {
#define BRIMBLE_MIXER_SLOT(f) decltype(&::f) f = nullptr;
  BRIMBLE_MIXER_FUNCTIONS(BRIMBLE_MIXER_SLOT)
#undef BRIMBLE_MIXER_SLOT
};

// The mixer, opened on the first call; nullptr when this machine has none (said once in the log).
const MixerLibrary* Mixer();
// The mixer if something opened it already, else nullptr: asking costs no library.
const MixerLibrary* MixerIfOpen();
// The soname opened ("libSDL2_mixer-2.0.so.0"), for tests that make it look missing.
const char* MixerSoname();

}  // namespace brimble
