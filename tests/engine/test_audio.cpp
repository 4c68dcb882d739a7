// Audio: clip lengths read from the files without a device, playback timing without and with a
// (dummy) device, loops, one-shots, pause, volume and mute, play on activation, destruction, the
// streamed music path, and bad sound files.
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/MixerLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/files/Log.h"
#include "engine/files/Resources.h"
#include "engine/files/SceneFile.h"
#include "engine/platform/SharedLibrary.h"

namespace brimble {
namespace {

namespace fs = std::filesystem;

const AudioClip kClick{"sounds/click"};      // 3087 samples at 44.1 kHz
const AudioClip kSuccess{"sounds/success"};  // 50715 samples
const AudioClip kCoin{"sounds/coin"};        // 23373 samples
const AudioClip kMusic{"sounds/music"};      // Ogg Vorbis, 38.4 s

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetStderr(false);
    Reset();
  }
  void TearDown() override {
    Reset();
    Audio::Close();
    Log::SetStderr(true);
  }
  static void Reset() { Engine::Get().Reset(); }
  static void Frames(int n, float dt) {
    for (int i = 0; i < n; ++i) Scene::Get().Frame(dt);
  }
  static AudioSource* MakeSource(AudioClip clip, bool loop = false, const char* name = "Speaker") {
    SceneObject* o = Scene::Get().CreateObject(name);
    auto* s = o->AddComponent<AudioSource>();
    s->playOnAwake = false;
    s->clip = std::move(clip);
    s->loop = loop;
    return s;
  }
  static bool OpenDummyDevice() {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    return Audio::Open(true);
  }
};

TEST_F(AudioTest, ClipLengthsComeFromTheFilesWithoutADevice) {
  ASSERT_FALSE(Audio::HasDevice());
  struct Case {
    AudioClip clip;
    float seconds;
  } cases[] = {
      {kClick, 3087 / 44100.f},
      {kSuccess, 50715 / 44100.f},
      {kCoin, 23373 / 44100.f},
      {kMusic, 38.4f},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(Audio::ClipReadable(c.clip)) << c.clip.path;
    EXPECT_NEAR(Audio::ClipLength(c.clip), c.seconds, 1e-3f) << c.clip.path;
  }
  EXPECT_EQ(Audio::ClipLength(AudioClip{}), 0.f);

  Log::Capture log;
  EXPECT_EQ(Audio::ClipLength(AudioClip{"sounds/nothing_here"}), 0.f);
  EXPECT_FALSE(Audio::ClipReadable(AudioClip{"sounds/nothing_here"}));
  EXPECT_FALSE(Audio::ClipReadable(AudioClip{"../outside"}));
  EXPECT_EQ(log.Count("Audio: warning: no sound named \"sounds/nothing_here\""), 1u);  // once
}

TEST_F(AudioTest, DamagedSoundFilesWarnAndPlayNothing) {
  const fs::path root = fs::temp_directory_path() / ("brimble-audio-" + std::to_string(getpid()));
  fs::create_directories(root / "sounds");
  const fs::path oldRoot = Resources::Root();
  auto write = [&](const char* name, std::string bytes) {
    std::ofstream(root / "sounds" / name, std::ios::binary) << bytes;
  };
  write("cut.ogg", std::string("OggS") + std::string(40, '\0'));  // a page header, no codec
  write("text.wav", "hello, I am not a sound");
  write("empty.wav", "RIFF");
  Resources::SetRoot(root);
  Log::Capture log;
  for (const char* name : {"sounds/cut", "sounds/text", "sounds/empty"}) {
    EXPECT_FALSE(Audio::ClipReadable(AudioClip{name})) << name;
    bool named = false;
    for (const auto& line : log.Lines())
      named |= line.find(std::string("\"") + name + "\"") != std::string::npos;
    EXPECT_TRUE(named) << name;
  }
  AudioSource* s = MakeSource(AudioClip{"sounds/cut"});
  s->Play();
  s->PlayOneShot(AudioClip{"sounds/text"});
  Frames(2, 0.1f);
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_EQ(s->VoiceCount(), 0);
  Resources::SetRoot(oldRoot);
  fs::remove_all(root);
}

TEST_F(AudioTest, HeadlessPlaybackTimeFollowsRealFrameTimeAndEndsWithTheClip) {
  AudioSource* s = MakeSource(kSuccess);
  const float len = s->Length();
  s->Play();
  EXPECT_TRUE(s->IsPlaying());
  EXPECT_EQ(s->Time(), 0.f);
  Time::timeScale = 0;  // a paused game does not pause sound
  Frames(10, 0.1f);
  EXPECT_NEAR(s->Time(), 1.f, 1e-4f);
  EXPECT_TRUE(s->IsPlaying());
  Frames(2, 0.1f);
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_EQ(s->Time(), len);  // a played-out clip reads its full length
  EXPECT_EQ(s->VoiceCount(), 0);
  s->Play();  // again from the start
  EXPECT_TRUE(s->IsPlaying());
  EXPECT_EQ(s->Time(), 0.f);
}

TEST_F(AudioTest, ALoopingClipWrapsAndNeverEnds) {
  AudioSource* s = MakeSource(kCoin, true);
  const float len = s->Length();
  s->Play();
  Frames(10, 0.1f);
  EXPECT_TRUE(s->IsPlaying());
  EXPECT_NEAR(s->Time(), 1.f - len, 1e-4f);
  Frames(600, 0.1f);
  EXPECT_TRUE(s->IsPlaying());
  EXPECT_LT(s->Time(), len);
}

TEST_F(AudioTest, PauseHoldsTheTimeAndStopStartsOver) {
  AudioSource* s = MakeSource(kMusic, true);
  s->Play();
  Frames(5, 0.1f);
  s->Pause();
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_TRUE(s->IsPaused());
  Frames(5, 0.1f);
  EXPECT_NEAR(s->Time(), 0.5f, 1e-4f);
  s->UnPause();
  Frames(5, 0.1f);
  EXPECT_NEAR(s->Time(), 1.f, 1e-4f);
  s->Stop();
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_EQ(s->Time(), 0.f);
  s->UnPause();  // nothing to resume
  EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioTest, OneShotsOverlapEachOtherAndTheMainClip) {
  AudioSource* s = MakeSource(kMusic, true);
  s->Play();
  s->PlayOneShot(kClick);
  Frames(1, 0.05f);
  s->PlayOneShot(kClick, 0.5f);  // the first click is still sounding
  s->PlayOneShot(kCoin);
  EXPECT_EQ(s->VoiceCount(), 4);
  EXPECT_EQ(Audio::VoiceCount(), 4);
  Frames(1, 0.05f);  // the first click (0.07 s) is over
  EXPECT_EQ(s->VoiceCount(), 3);
  Frames(2, 0.05f);
  EXPECT_EQ(s->VoiceCount(), 2);  // music and coin
  EXPECT_TRUE(s->IsPlaying());
  EXPECT_NEAR(s->Time(), 0.2f, 1e-4f);  // one-shots never moved the main clip
  s->Stop();                            // stops one-shots too
  EXPECT_EQ(s->VoiceCount(), 0);
}

TEST_F(AudioTest, PlaysOnActivationFromTheSceneFileAndStopsWhenDeactivated) {
  SceneFile::Roots roots;
  std::string error;
  ASSERT_TRUE(SceneFile::Parse(R"(<Scene>
      <Object name="BGM" active="false"><AudioSource clip="sounds/music" loop="true" volume="0.5"/></Object>
      <Object name="SFX"><AudioSource clip="sounds/click" playOnAwake="false" mute="true"/></Object>
    </Scene>)",
                               "inline", roots, error))
      << error;
  SceneObject* bgm = Scene::Get().Adopt(std::move(roots[0]));
  SceneObject* sfx = Scene::Get().Adopt(std::move(roots[1]));
  auto* music = bgm->GetComponent<AudioSource>();
  auto* fx = sfx->GetComponent<AudioSource>();
  EXPECT_TRUE(music->loop);
  EXPECT_FLOAT_EQ(music->volume, 0.5f);
  EXPECT_TRUE(fx->mute);
  EXPECT_FALSE(music->IsPlaying());  // inactive at load: nothing yet
  EXPECT_FALSE(fx->IsPlaying());     // active, but told not to play on its own

  bgm->SetActive(true);  // the enable step plays it, before SetActive returns
  EXPECT_TRUE(music->IsPlaying());
  Frames(10, 0.1f);
  EXPECT_NEAR(music->Time(), 1.f, 1e-4f);
  bgm->SetActive(false);  // as while a video plays
  EXPECT_FALSE(music->IsPlaying());
  EXPECT_EQ(music->VoiceCount(), 0);
  Frames(5, 0.1f);
  bgm->SetActive(true);  // back from the video: from the top
  EXPECT_TRUE(music->IsPlaying());
  EXPECT_EQ(music->Time(), 0.f);

  // Playing on an inactive source is refused with a warning naming it.
  bgm->SetActive(false);
  Log::Capture log;
  music->Play();
  music->PlayOneShot(kClick);
  EXPECT_FALSE(music->IsPlaying());
  EXPECT_EQ(music->VoiceCount(), 0);
  EXPECT_TRUE(log.Has("Audio: warning: cannot play \"sounds/music\" on an inactive source at BGM"));
}

TEST_F(AudioTest, WithADeviceVolumeAndMuteReachTheMixerAndTimeStillRuns) {
  ASSERT_TRUE(OpenDummyDevice());
  AudioSource* s = MakeSource(kMusic, true);
  s->Play();
  ASSERT_GE(s->MixerVolume(), 0) << "the main clip should have a channel";
  EXPECT_EQ(s->MixerVolume(), 128);
  EXPECT_EQ(Audio::PlayingChannels(), 1);
  s->SetVolume(0.5f);
  EXPECT_EQ(s->MixerVolume(), 64);
  s->SetMute(true);
  EXPECT_EQ(s->MixerVolume(), 0);
  Frames(3, 0.1f);
  EXPECT_TRUE(s->IsPlaying());  // the switch silences music, it does not stop it
  EXPECT_NEAR(s->Time(), 0.3f, 1e-4f);
  s->SetMute(false);
  EXPECT_EQ(s->MixerVolume(), 64);
  s->SetVolume(3);  // clamped
  EXPECT_EQ(s->MixerVolume(), 128);
  s->PlayOneShot(kSuccess);
  s->PlayOneShot(kSuccess);
  EXPECT_EQ(Audio::PlayingChannels(), 3);
  s->Pause();
  EXPECT_EQ(Audio::PlayingChannels(), 3);  // paused channels still count as allocated
  s->UnPause();
  s->Stop();
  EXPECT_EQ(Audio::PlayingChannels(), 0);
}

TEST_F(AudioTest, AStreamedClipSoundsThroughTheMusicStreamOneAtATime) {
  ASSERT_TRUE(OpenDummyDevice());
  AudioSource* music = MakeSource(kMusic, true, "Music");
  music->stream = true;
  music->SetVolume(0.5f);
  music->Play();
  EXPECT_EQ(Mix_PlayingMusic(), 1);
  EXPECT_EQ(Mix_Playing(-1), 0);  // no effect channel: nothing decoded whole
  EXPECT_EQ(Audio::PlayingChannels(), 1);
  EXPECT_EQ(Mix_VolumeMusic(-1), 64);  // the volume was set before the stream started
  EXPECT_EQ(music->MixerVolume(), 64);
  music->SetMute(true);
  EXPECT_EQ(Mix_VolumeMusic(-1), 0);
  music->SetMute(false);
  music->Pause();
  EXPECT_EQ(Mix_PausedMusic(), 1);
  Frames(3, 0.1f);
  music->UnPause();
  EXPECT_EQ(Mix_PausedMusic(), 0);
  Frames(3, 0.1f);
  EXPECT_NEAR(music->Time(), 0.3f, 1e-4f);  // our clock, as for a decoded clip

  // The stream is taken: a second streamed clip sounds on a channel instead, and effects on a
  // streaming source are never streamed.
  AudioSource* second = MakeSource(kMusic, true, "Second");
  second->stream = true;
  second->Play();
  music->PlayOneShot(kClick);
  EXPECT_EQ(Mix_Playing(-1), 2);
  EXPECT_EQ(second->MixerVolume(), 128);
  EXPECT_EQ(Mix_VolumeMusic(-1), 64);  // the first one's stream is untouched

  // Stopping frees the stream for the next; destroying its source halts it.
  music->Stop();  // the click with it
  EXPECT_EQ(Mix_PlayingMusic(), 0);
  EXPECT_EQ(Mix_Playing(-1), 1);
  second->Play();  // restarted: it leaves its channel for the free stream
  EXPECT_EQ(Mix_PlayingMusic(), 1);
  EXPECT_EQ(Mix_Playing(-1), 0);
  Scene::Get().Destroy(second->Object());
  Frames(1, 0.1f);
  EXPECT_EQ(Mix_PlayingMusic(), 0);

  // A streamed clip that does not loop gives the stream up when it has played out.
  AudioSource* once = MakeSource(kMusic, false, "Once");
  once->stream = true;
  once->Play();
  EXPECT_EQ(Mix_PlayingMusic(), 1);
  Frames(385, 0.1f);
  EXPECT_FALSE(once->IsPlaying());
  EXPECT_EQ(once->Time(), once->Length());
  music->Play();
  EXPECT_GE(music->MixerVolume(), 0);
  EXPECT_EQ(Mix_Playing(-1), 0) << "the stream should have been free again";

  // Closing the device: the music carries on silently, by our clock.
  Audio::Close();
  Frames(2, 0.1f);
  EXPECT_TRUE(music->IsPlaying());
  EXPECT_NEAR(music->Time(), 0.2f, 1e-4f);
  EXPECT_EQ(music->MixerVolume(), -1);
}

TEST_F(AudioTest, SoundsStartedBeforeTheMixerOpensJoinItWhereOurClockHasThem) {
  // The window opens the mixer only after its first picture, when the music is already going.
  AudioSource* music = MakeSource(kMusic, true, "Music");
  music->stream = true;
  music->Play();
  AudioSource* hum = MakeSource(kCoin, true, "Hum");  // a looping effect
  hum->Play();
  AudioSource* held = MakeSource(kSuccess, true, "Held");
  held->Play();
  held->Pause();
  AudioSource* once = MakeSource(kSuccess, false, "Once");  // a one-shot under way
  once->Play();
  Frames(5, 0.1f);
  EXPECT_EQ(Audio::StreamPosition(), -1.0);

  ASSERT_TRUE(OpenDummyDevice());
  EXPECT_EQ(Mix_PlayingMusic(), 1);
  EXPECT_GE(Audio::StreamPosition(), 0.45) << "the music should go on from 0.5 s, not start over";
  EXPECT_LT(Audio::StreamPosition(), 1.5);
  EXPECT_EQ(music->MixerVolume(), 128);
  EXPECT_EQ(hum->MixerVolume(), 128);
  EXPECT_EQ(held->MixerVolume(), 128);
  EXPECT_EQ(Mix_Paused(-1), 1);  // held joins paused
  EXPECT_TRUE(held->IsPaused());
  EXPECT_EQ(once->MixerVolume(), -1);  // half over: left silent, still timed
  EXPECT_TRUE(once->IsPlaying());
  EXPECT_EQ(Mix_Playing(-1), 2);
  EXPECT_NEAR(music->Time(), 0.5f, 1e-4f);
}

TEST_F(AudioTest, ADestroyedSourceFallsSilent) {
  ASSERT_TRUE(OpenDummyDevice());
  AudioSource* keep = MakeSource(kMusic, true, "Keep");
  AudioSource* gone = MakeSource(kMusic, true, "Gone");
  keep->Play();
  gone->Play();
  gone->PlayOneShot(kSuccess);
  EXPECT_EQ(Audio::PlayingChannels(), 3);
  Frames(1, 0.1f);
  Scene::Get().Destroy(gone->Object());
  Frames(1, 0.1f);
  EXPECT_EQ(Audio::VoiceCount(), 1);
  EXPECT_EQ(Audio::PlayingChannels(), 1);
  EXPECT_TRUE(keep->IsPlaying());
  // Closing the device keeps the game's bookkeeping going, silently.
  Audio::Close();
  Frames(2, 0.1f);
  EXPECT_TRUE(keep->IsPlaying());
  EXPECT_NEAR(keep->Time(), 0.4f, 1e-4f);
  EXPECT_EQ(keep->MixerVolume(), -1);
}

TEST_F(AudioTest, AMixerOpenedByThePlatformIsUsedAndLeftToIt) {
  // The window app opens SDL_mixer itself (through the library it loads when sound is first
  // wanted); sources must sound through it without being told.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0);
  ASSERT_NE(Mixer(), nullptr);
  ASSERT_EQ(Mixer()->Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024), 0);
  AudioSource* s = MakeSource(kMusic, true);
  s->Play();
  EXPECT_TRUE(Audio::HasDevice());
  EXPECT_EQ(s->MixerVolume(), 128);
  Audio::Close();  // not ours to close
  EXPECT_NE(Mix_QuerySpec(nullptr, nullptr, nullptr), 0);
  s->Play();
  EXPECT_EQ(Audio::PlayingChannels(), 1);
  // The platform shuts it down behind our back: playback carries on silently.
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  EXPECT_FALSE(Audio::HasDevice());
  Frames(2, 0.1f);
  EXPECT_TRUE(s->IsPlaying());
  EXPECT_NEAR(s->Time(), 0.2f, 1e-4f);
  s->PlayOneShot(kClick);
  EXPECT_EQ(s->MixerVolume(), -1);
}

TEST_F(AudioTest, NoUsableDeviceOrNoMixerMeansSilenceNotFailure) {
  // The mixer library is opened when sound is first wanted: a machine may lack it.
  struct Case {
    const char* name;
    const char* driver;
    bool mixerMissing;
    const char* says;
  } cases[] = {
      {"no usable driver", "no_such_driver", false, "Audio: warning: no audio device ("},
      {"no mixer library", "dummy", true,
       "Audio: warning: cannot load libSDL2_mixer-2.0.so.0: not on this machine; playing silently"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    setenv("SDL_AUDIODRIVER", c.driver, 1);
    SharedLibrary::PretendMissing(MixerSoname(), c.mixerMissing);
    Log::Capture log;
    EXPECT_FALSE(Audio::Open(true));
    EXPECT_FALSE(Audio::HasDevice());
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_EQ(log.Lines()[0].rfind(c.says, 0), 0u) << log.Lines()[0];
    AudioSource* s = MakeSource(kClick);
    s->Play();
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_EQ(s->MixerVolume(), -1);
    Frames(1, 0.1f);
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(Audio::PlayingChannels(), 0);
    SharedLibrary::PretendMissing(MixerSoname(), false);
    unsetenv("SDL_AUDIODRIVER");
  }
  // Present again, the mixer opens as usual.
  EXPECT_TRUE(OpenDummyDevice());
}

}  // namespace
}  // namespace brimble
