// The audio service: clips read and cached by path, voices timed by frame time, and SDL_mixer
// channels when a device is open. Timing is ours in both modes, so a headless run and a run with
// speakers agree on IsPlaying and playback time frame for frame.
#include "engine/audio/Audio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioInternal.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/MixerLibrary.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/files/Log.h"
#include "engine/files/Resources.h"

namespace brimble {
namespace {

constexpr int kChannels = 32;  // effects overlap; a click storm must not cut the music

struct ClipEntry {
  bool ok = false;
  float length = 0;
  std::string file;
  Mix_Chunk* chunk = nullptr;  // decoded for the open device, on first play
  bool chunkTried = false;
  Mix_Music* music = nullptr;  // opened for streaming, on first streamed play
  bool musicTried = false;
};

struct Voice {
  uint32_t id = 0;
  Ref<AudioSource> owner;
  std::string clip;
  float length = 0;
  double time = 0;
  float scale = 1;
  bool loop = false;
  bool main = false;
  bool stream = false;  // asked for the music stream
  bool paused = false;
  bool finished = false;
  long long startFrame = -1;  // frame it started in, when started inside a frame
  int channel = -1;
  bool onMusic = false;  // sounds through the mixer's one music stream instead of a channel
  uint64_t token = 0;    // which start owns `channel` or the music stream
};

struct Service {
  bool device = false;  // SDL_mixer is open and ours to use
  bool owned = false;   // we opened it (otherwise the platform did, and closes it)
  uint32_t nextId = 1;
  uint64_t nextToken = 1;
  std::unordered_map<std::string, ClipEntry> clips;
  std::vector<Voice> voices;
  std::vector<uint64_t> channelToken;  // per mixer channel: the token of the voice using it
  uint64_t musicToken = 0;             // the voice on the music stream, 0 when it is free
  // The mixer's functions once it was found open; kept after it closes, to free what it decoded
  // (the library stays loaded).
  const MixerLibrary* mixer = nullptr;
  std::function<void()> openDevice;  // the platform's, for the next sound started without one
};

Service& S() {
  static Service s;
  return s;
}
const MixerLibrary& M() {
  return *S().mixer;
}
bool DeviceLive();
void PickUp();

//-----------------------------------------------------------------------------
// Reading lengths from files (no device needed)
//-----------------------------------------------------------------------------
uint32_t U32(const std::string& d, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(d[at + i]);
  return v;
}

// An Ogg stream's last granule position is its length in samples; the first packet names the
// codec and, for Vorbis, the sample rate (Opus always counts at 48 kHz, minus its pre-skip).
bool OggLength(const std::string& d, float& out, std::string& why) {
  double rate = 0, preskip = 0;
  if (size_t v = d.find("\x01vorbis"); v != std::string::npos && v + 16 <= d.size()) {
    rate = U32(d, v + 12);
  } else if (size_t o = d.find("OpusHead"); o != std::string::npos && o + 12 <= d.size()) {
    rate = 48000;
    preskip = static_cast<unsigned char>(d[o + 10]) | (static_cast<unsigned char>(d[o + 11]) << 8);
  } else {
    why = "neither Vorbis nor Opus";
    return false;
  }
  if (rate <= 0) {
    why = "sample rate 0";
    return false;
  }
  for (size_t pos = d.rfind("OggS"); pos != std::string::npos && pos > 0;
       pos = d.rfind("OggS", pos - 1)) {
    if (pos + 27 > d.size() || d[pos + 4] != 0) continue;  // not a page header
    int64_t granule = 0;
    for (int i = 7; i >= 0; --i)
      granule = (granule << 8) | static_cast<unsigned char>(d[pos + 6 + i]);
    if (granule < 0) continue;  // a page on which no packet ends
    out = static_cast<float>(std::max(0.0, (static_cast<double>(granule) - preskip) / rate));
    return true;
  }
  why = "no page with a position";
  return false;
}

bool WavLength(const std::string& file, float& out, std::string& why) {
  SDL_AudioSpec wavFormat;
  Uint8* buf = nullptr;
  Uint32 len = 0;
  if (!SDL_LoadWAV(file.c_str(), &wavFormat, &buf, &len)) {
    why = SDL_GetError();
    return false;
  }
  SDL_FreeWAV(buf);
  const double frameBytes = wavFormat.channels * (SDL_AUDIO_BITSIZE(wavFormat.format) / 8.0);
  if (wavFormat.freq <= 0 || frameBytes <= 0) {
    why = "bad format";
    return false;
  }
  out = static_cast<float>(len / frameBytes / wavFormat.freq);
  return true;
}

ClipEntry& Clip(const std::string& path) {
  Service& s = S();
  auto it = s.clips.find(path);
  if (it != s.clips.end()) return it->second;
  ClipEntry& e = s.clips[path];
  const auto file =
      Resources::IsSafeName(path) ? Resources::Find(path, {".ogg", ".wav"}) : std::nullopt;
  if (!file) {
    Log::Warn("Audio", "no sound named \"" + path + "\"");
    return e;
  }
  e.file = file->string();
  std::ifstream in(*file, std::ios::binary);
  std::string head(4, '\0');
  in.read(head.data(), 4);
  std::string why;
  if (head == "OggS") {
    in.seekg(0);
    const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    e.ok = OggLength(data, e.length, why);
  } else if (head == "RIFF") {
    e.ok = WavLength(e.file, e.length, why);
  } else {
    why = "not a WAV or Ogg file";
  }
  if (!e.ok) Log::Warn("Audio", "cannot read sound \"" + path + "\" (" + e.file + "): " + why);
  return e;
}

Mix_Chunk* ChunkFor(ClipEntry& e) {
  if (!e.ok || !DeviceLive()) return nullptr;
  if (!e.chunkTried) {
    e.chunkTried = true;
    e.chunk = M().Mix_LoadWAV(e.file.c_str());
    if (!e.chunk) Log::Warn("Audio", "cannot decode \"" + e.file + "\": " + Mix_GetError());
  }
  return e.chunk;
}

// Opening a clip for the music stream reads only its headers; the samples are decoded a buffer at
// a time while it plays, so a long track costs neither the wait nor the memory of decoding it.
Mix_Music* MusicFor(ClipEntry& e) {
  if (!e.ok || !DeviceLive()) return nullptr;
  if (!e.musicTried) {
    e.musicTried = true;
    e.music = M().Mix_LoadMUS(e.file.c_str());
    if (!e.music) Log::Warn("Audio", "cannot stream \"" + e.file + "\": " + Mix_GetError());
  }
  return e.music;
}

void FreeDecoded(ClipEntry& e) {
  if (e.chunk) M().Mix_FreeChunk(e.chunk);
  if (e.music) M().Mix_FreeMusic(e.music);  // halts it first when it is the one playing
  e.chunk = nullptr;
  e.music = nullptr;
  e.chunkTried = e.musicTried = false;
}

//-----------------------------------------------------------------------------
// Voices and channels
//-----------------------------------------------------------------------------
// Drops every claim on the mixer: used when it closes, ours or not.
void ForgetDevice() {
  Service& s = S();
  for (auto& v : s.voices) {  // carry on silently
    v.channel = -1;
    v.onMusic = false;
  }
  for (auto& [path, e] : s.clips) FreeDecoded(e);
  s.channelToken.clear();
  s.musicToken = 0;
  s.device = s.owned = false;
}

// Whether sound reaches a mixer. The platform may open SDL_mixer itself (the window app does,
// falling back to the dummy driver); a mixer found open is used as it is, and one closed behind
// our back is let go, so neither side has to know the order the other starts in.
bool DeviceLive() {
  Service& s = S();
  // Asking costs no library: until sound is first wanted the mixer is not even loaded.
  const MixerLibrary* mixer = MixerIfOpen();
  if (mixer) s.mixer = mixer;
  const bool open = mixer && mixer->Mix_QuerySpec(nullptr, nullptr, nullptr) != 0;
  if (open && !s.device) {
    M().Mix_AllocateChannels(kChannels);
    s.channelToken.assign(kChannels, 0);
    s.device = true;
    s.owned = false;
    PickUp();
  } else if (!open && s.device) {
    ForgetDevice();
  }
  return s.device;
}

bool OwnsChannel(const Voice& v) {
  const Service& s = S();
  return s.device && v.channel >= 0 && v.channel < static_cast<int>(s.channelToken.size()) &&
         s.channelToken[v.channel] == v.token;
}

bool OwnsMusic(const Voice& v) {
  const Service& s = S();
  return s.device && v.onMusic && s.musicToken == v.token;
}

// Gives up the voice's claim on its channel or the music stream, leaving what sounds alone.
void Release(Voice& v) {
  Service& s = S();
  if (OwnsChannel(v)) s.channelToken[v.channel] = 0;
  if (OwnsMusic(v)) s.musicToken = 0;
  v.channel = -1;
  v.onMusic = false;
}

void Silence(Voice& v) {
  if (OwnsChannel(v)) M().Mix_HaltChannel(v.channel);
  if (OwnsMusic(v)) M().Mix_HaltMusic();
  Release(v);
}

int VolumeOf(const Voice& v) {
  const AudioSource* src = v.owner.get();
  const float vol = std::clamp((src ? src->EffectiveVolume() : 0.f) * v.scale, 0.f, 1.f);
  return static_cast<int>(std::lround(vol * MIX_MAX_VOLUME));
}

Voice* Find(uint32_t id) {
  if (id == 0) return nullptr;
  for (auto& v : S().voices)
    if (v.id == id) return &v;
  return nullptr;
}

bool OwnerGone(const Voice& v) {
  const AudioSource* src = v.owner.get();
  return !src || !src->Object() || src->Object()->IsDestroying();
}

// Puts the voice on the music stream `at` seconds in, when the stream is free.
bool Stream(Voice& v, ClipEntry& e, double at) {
  Service& s = S();
  if (s.musicToken != 0) return false;
  Mix_Music* music = MusicFor(e);
  if (!music) return false;
  M().Mix_VolumeMusic(VolumeOf(v));  // before the first buffer is mixed
  if (M().Mix_FadeInMusicPos(music, v.loop ? -1 : 0, 0, at) != 0) return false;
  v.onMusic = true;
  v.token = s.nextToken++;
  s.musicToken = v.token;
  return true;
}

// Puts the voice on a free channel, from the clip's start.
bool Sound(Voice& v, ClipEntry& e) {
  Service& s = S();
  Mix_Chunk* chunk = ChunkFor(e);
  if (!chunk) return false;
  const int ch = M().Mix_PlayChannel(-1, chunk, v.loop ? -1 : 0);
  if (ch < 0 || ch >= static_cast<int>(s.channelToken.size())) return false;
  v.channel = ch;
  v.token = s.nextToken++;
  s.channelToken[ch] = v.token;
  M().Mix_Volume(ch, VolumeOf(v));
  return true;
}

// Sounds started before the mixer opened (the window opens it after its first picture is on
// screen) were timed silently. The lasting ones join it where our clock has them: streamed music
// at its position, a looping effect from its start; a one-shot already under way stays silent.
void PickUp() {
  for (auto& v : S().voices) {
    if (v.finished || v.channel >= 0 || v.onMusic || OwnerGone(v)) continue;
    if (!v.stream && !v.loop) continue;
    ClipEntry& e = Clip(v.clip);
    const bool on = (v.stream && Stream(v, e, v.time)) || (v.loop && Sound(v, e));
    if (on && v.paused) v.onMusic ? M().Mix_PauseMusic() : M().Mix_Pause(v.channel);
  }
}

}  // namespace

//-----------------------------------------------------------------------------
// The voices AudioSource steers
//-----------------------------------------------------------------------------
namespace audio_detail {

uint32_t StartVoice(AudioSource* owner, const AudioClip& clip, bool loop, float volumeScale,
                    bool main, bool stream) {
  if (!clip) return 0;
  ClipEntry& e = Clip(clip.path);
  if (!e.ok) return 0;
  Service& s = S();
  Voice v;
  v.id = s.nextId++;
  if (s.nextId == 0) s.nextId = 1;
  v.owner = owner;
  v.clip = clip.path;
  v.length = e.length;
  v.loop = loop;
  v.main = main;
  v.scale = std::max(0.f, volumeScale);
  v.startFrame = Scene::Get().InFrame() ? Time::frameCount : -1;
  v.stream = stream;
  if (s.openDevice && !DeviceLive()) {
    const auto open = std::move(s.openDevice);
    s.openDevice = nullptr;
    open();
    DeviceLive();
  }
  // The music stream is one: a second streamed clip while it is taken is decoded as an effect.
  if (!(stream && Stream(v, e, 0))) Sound(v, e);
  s.voices.push_back(std::move(v));
  return s.voices.back().id;
}

void StopVoice(uint32_t id) {
  auto& vs = S().voices;
  for (size_t i = 0; i < vs.size(); ++i)
    if (vs[i].id == id) {
      Silence(vs[i]);
      vs.erase(vs.begin() + static_cast<ptrdiff_t>(i));
      return;
    }
}

void StopVoices(const AudioSource* owner) {
  auto& vs = S().voices;
  for (auto& v : vs)
    if (v.owner.get() == owner) Silence(v);
  vs.erase(
      std::remove_if(vs.begin(), vs.end(), [&](const Voice& v) { return v.owner.get() == owner; }),
      vs.end());
}

void PauseVoices(const AudioSource* owner, bool paused) {
  for (auto& v : S().voices) {
    if (v.owner.get() != owner || v.finished || v.paused == paused) continue;
    v.paused = paused;
    if (OwnsChannel(v)) paused ? M().Mix_Pause(v.channel) : M().Mix_Resume(v.channel);
    if (OwnsMusic(v)) paused ? M().Mix_PauseMusic() : M().Mix_ResumeMusic();
  }
}

void RefreshVolumes(const AudioSource* owner) {
  for (auto& v : S().voices) {
    if (v.owner.get() != owner) continue;
    if (OwnsChannel(v)) M().Mix_Volume(v.channel, VolumeOf(v));
    if (OwnsMusic(v)) M().Mix_VolumeMusic(VolumeOf(v));
  }
}

int CountVoices(const AudioSource* owner) {
  int n = 0;
  for (const auto& v : S().voices) n += v.owner.get() == owner && !v.finished;
  return n;
}

VoiceState State(uint32_t id) {
  VoiceState st;
  if (const Voice* v = Find(id)) {
    st.exists = true;
    st.paused = v->paused;
    st.playing = !v->paused && !v->finished;
    st.time = v->time;
    st.channel = OwnsChannel(*v) ? v->channel : -1;
    st.streamed = OwnsMusic(*v);
  }
  return st;
}

int MixerVolume(uint32_t id) {
  const Voice* v = Find(id);
  if (!v) return -1;
  if (OwnsMusic(*v)) return M().Mix_VolumeMusic(-1);
  return OwnsChannel(*v) ? M().Mix_Volume(v->channel, -1) : -1;
}

}  // namespace audio_detail

//-----------------------------------------------------------------------------
// The service
//-----------------------------------------------------------------------------
namespace Audio {

bool Open(bool device) {
  Service& s = S();
  if (!device) {
    Close();
    return false;
  }
  if (DeviceLive()) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warn("Audio", std::string("no audio device (") + SDL_GetError() + "); playing silently");
    return false;
  }
  if (!Mixer()) {  // said in the log
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  s.mixer = Mixer();
  M().Mix_Init(MIX_INIT_OGG);
  if (M().Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    Log::Warn("Audio",
              std::string("cannot open the mixer (") + Mix_GetError() + "); playing silently");
    M().Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  DeviceLive();
  s.owned = true;
  return true;
}

void Close() {
  Service& s = S();
  if (!DeviceLive()) return;
  M().Mix_HaltChannel(-1);
  if (s.musicToken != 0) M().Mix_HaltMusic();
  const bool owned = s.owned;
  ForgetDevice();
  if (!owned) return;  // the platform's mixer: it closes it
  M().Mix_CloseAudio();
  M().Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool HasDevice() {
  return DeviceLive();
}

void OpenDeviceOnFirstSound(std::function<void()> open) {
  Service& s = S();
  s.openDevice = nullptr;
  if (open && VoiceCount() > 0)
    open();
  else
    s.openDevice = std::move(open);
  DeviceLive();
}

double StreamPosition() {
  if (!DeviceLive() || S().musicToken == 0) return -1;
  for (const auto& v : S().voices)
    if (OwnsMusic(v)) return M().Mix_GetMusicPosition(Clip(v.clip).music);
  return -1;
}

float ClipLength(const AudioClip& clip) {
  return clip ? Clip(clip.path).length : 0.f;
}
bool ClipReadable(const AudioClip& clip) {
  return clip && Clip(clip.path).ok;
}

void ClearCache() {
  Service& s = S();
  for (auto& v : s.voices) Silence(v);
  s.voices.clear();
  for (auto& [path, e] : s.clips) FreeDecoded(e);
  s.clips.clear();
}

int VoiceCount() {
  int n = 0;
  for (const auto& v : S().voices) n += !v.finished;
  return n;
}

int PlayingChannels() {
  if (!DeviceLive()) return 0;
  return M().Mix_Playing(-1) + (S().musicToken != 0 && M().Mix_PlayingMusic());
}

void Update() {
  DeviceLive();
  Service& s = S();
  const double dt = Time::unscaledDeltaTime;
  const long long frame = Time::frameCount;
  const bool inFrame = Scene::Get().InFrame();
  for (auto& v : s.voices) {
    if (OwnerGone(v)) {
      Silence(v);
      v.finished = true;
      v.main = false;  // nobody reads it any more: drop it below
      continue;
    }
    if (v.paused || v.finished || (inFrame && v.startFrame == frame)) continue;
    v.time += dt;
    if (v.time < v.length) continue;
    if (v.loop && v.length > 0) {
      v.time = std::fmod(v.time, static_cast<double>(v.length));
    } else {
      // Played out. The device may still be sounding the last few samples: leave the channel
      // alone, only give up our claim on it.
      v.time = v.length;
      v.finished = true;
      Release(v);
    }
  }
  // A finished main clip stays so its source can still report the full length.
  s.voices.erase(std::remove_if(s.voices.begin(), s.voices.end(),
                                [](const Voice& v) { return v.finished && !v.main; }),
                 s.voices.end());
}

}  // namespace Audio
}  // namespace brimble
