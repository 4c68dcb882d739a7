/*
 * Finds the mixer's functions at run time and hands them out as one table shared by the whole
 * process. On most platforms Mixer opens the library and binds each name, while MixerIfOpen only
 * reports what an earlier call achieved. Under Emscripten the functions are linked in, so both
 * fill the table from their addresses and never return null.
 */
#include "engine/audio/MixerLibrary.h"

#include "engine/files/Log.h"
#include "engine/platform/SharedLibrary.h"

namespace brimble {
namespace {

constexpr const char* kSoname = "libSDL2_mixer-2.0.so.0";

struct Loaded {
  MixerLibrary table;
#ifndef __EMSCRIPTEN__
  SharedLibrary so{kSoname};
  bool complete = false;
  bool said = false;
#endif
};

Loaded& L() {
  static Loaded l;
  return l;
}

}  // namespace

#ifdef __EMSCRIPTEN__  // a page links the mixer: the table points at it
const MixerLibrary* Mixer() {
  auto& l = L();
  if (!l.table.Mix_Init) {
#define BRIMBLE_MIXER_LINK(f) l.table.f = &::f;
    BRIMBLE_MIXER_FUNCTIONS(BRIMBLE_MIXER_LINK)
#undef BRIMBLE_MIXER_LINK
  }
  return &l.table;
}
const MixerLibrary* MixerIfOpen() {
  return Mixer();
}
#else
const MixerLibrary* Mixer() {
  auto& l = L();
  if (l.so.Open() && !l.complete) {
    bool all = true;
// Bind stands left of && so each name is still tried after one fails.
#define BRIMBLE_MIXER_BIND(f) all = l.so.Bind(#f, l.table.f) && all;
    BRIMBLE_MIXER_FUNCTIONS(BRIMBLE_MIXER_BIND)
#undef BRIMBLE_MIXER_BIND
    l.complete = all;
  }
  if (l.so.IsOpen() && l.complete) {
    // Success rearms the warning, so a later failure is logged again.
    l.said = false;
    return &l.table;
  }
  if (!l.said) {
    l.said = true;
    Log::Warn("Audio", l.so.Error() + "; playing silently");
  }
  return nullptr;
}

const MixerLibrary* MixerIfOpen() {
  auto& l = L();
  return l.so.IsOpen() && l.complete ? &l.table : nullptr;
}
#endif

const char* MixerSoname() {
  return kSoname;
}

}  // namespace brimble
