// Sound: the switch applied from the shipped resource at creation, the two players, the toggle
// button, the music's restart after a rewarded video, and the playback progress driver.
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/files/SceneFile.h"
#include "engine/files/Resources.h"
#include "engine/ui/Button.h"
#include "game/audio/AudioEventDriver.h"
#include "game/audio/BGMManager.h"
#include "game/audio/SFXManager.h"
#include "game/audio/SoundBtnUI.h"
#include "tests/game/test_sdk_fixture.h"

#include <fstream>
#include <sstream>

namespace brimble::test {
namespace {

// Drives the sound managers through scene objects and checks the sources, the log and the stored
// SoundOn value. LoadManagers instantiates the prefab and keeps its root; Music and Effects look
// their sources up through that root, so they need LoadManagers to have run first. The switch acts
// on volume and not on playback: with sound off the music runs on and effects still start, at
// volume 0. Run and Frames move the game on, so checks placed before them see what happens at
// creation or within a call.
class SoundTest : public ServicesTest {
 protected:
  // The shipped "[AudioManager]" resource, placed as the scene entry places it.
  SceneObject* LoadManagers() {
    std::string error;
    SceneObject* tmpl = Resources::LoadPrefab("[AudioManager]", &error);
    EXPECT_NE(tmpl, nullptr) << error;
    if (!tmpl) return nullptr;
    root_ = Scene::Get().Instantiate(*tmpl);
    return root_;
  }
  AudioSource* Music() const { return root_->Find("BGM")->GetComponent<AudioSource>(); }
  AudioSource* Effects() const { return root_->Find("SFX")->GetComponent<AudioSource>(); }
  SceneObject* root_ = nullptr;
};

TEST_F(SoundTest, TheResourceAppliesTheStoredSwitchToBothSourcesAtCreation) {
  // A missing value counts as on and is written back as 1. Of the stored values tried only 1 means
  // on: 5 gives off and is rewritten as 0.
  struct Case {
    const char* name;
    bool stored;
    int value;
    bool on;
    int rewritten;
  } cases[] = {
      {"first start", false, 0, true, 1},
      {"stored on", true, 1, true, 1},
      {"stored off", true, 0, false, 0},
      {"stored 5", true, 5, false, 0},
  };
  for (const auto& c : cases) {
    SettingsStore::Get().DeleteAll();
    if (c.stored) SettingsStore::Get().SetInt("SoundOn", c.value);
    ASSERT_TRUE(LoadManagers()) << c.name;
    EXPECT_EQ(AudioManager::SoundOn(), c.on) << c.name;
    // The default 99 would show up if creation had left the key unwritten in the first-start case.
    EXPECT_EQ(SettingsStore::Get().GetInt("SoundOn", 99), c.rewritten) << c.name;
    // Before the first frame the music is already going, at the switch's volume.
    EXPECT_TRUE(Music()->IsPlaying()) << c.name;
    EXPECT_EQ(Music()->clip.path, "sounds/music") << c.name;
    EXPECT_TRUE(Music()->loop) << c.name;
    EXPECT_TRUE(Music()->stream) << c.name;     // the long track is not decoded whole
    EXPECT_FALSE(Effects()->stream) << c.name;  // short effects are, so they start at once
    EXPECT_FLOAT_EQ(Music()->volume, c.on ? 1.f : 0.f) << c.name;
    EXPECT_FLOAT_EQ(Effects()->volume, c.on ? 1.f : 0.f) << c.name;
    EXPECT_FALSE(Effects()->IsPlaying()) << c.name;  // effects wait to be asked
    EXPECT_EQ(BGMManager::Instance(), root_->Find("BGM")->GetComponent<BGMManager>()) << c.name;
    // Removes this case's players before the next copy is made. The duplicate test below shows for
    // SFXManager that a later player does not take over from a living one.
    Scene::Get().Clear();
  }
}

TEST_F(SoundTest, EffectsPlayByNumberOverlapAndIgnoreNumbersPastTheList) {
  LoadManagers();
  Log::Capture log;
  SFXManager::Play(0);
  AudioManager::PlaySFX(1);
  EXPECT_EQ(Effects()->VoiceCount(), 2);  // the second does not cut the first off
  EXPECT_EQ(log.Lines(),
            (std::vector<std::string>{"AudioManager:PlaySFXclick", "AudioManager:PlaySFXsuccess"}));
  // The list's size is the first number past the end, and -1 lies just below the first valid one.
  // Both are dropped with no new voice and no log line.
  SFXManager::Play(static_cast<int>(SFXManager::Instance()->clip_list.size()));  // one past
  SFXManager::Play(-1);
  EXPECT_EQ(Effects()->VoiceCount(), 2);
  EXPECT_EQ(log.Lines().size(), 2u);
}

// A level's buttons name their sounds; the shared player plays them through the switch.
TEST_F(SoundTest, ALevelsListPlaysANamedEffectThroughTheSwitch) {
  std::ifstream in(std::string(BRIMBLE_FIXTURES_DIR) + "/sound/LevelSounds.xml");
  std::stringstream xml;
  xml << in.rdbuf();
  SceneFile::Roots roots;
  std::string error;
  ASSERT_TRUE(SceneFile::Parse(xml.str(), "LevelSounds.xml", roots, error)) << error;
  LoadManagers();
  // Adopt takes the parsed object over from roots, so from here on it is reached through the
  // returned pointer.
  SceneObject* level = Scene::Get().Adopt(std::move(roots[0]));
  Button* pop = level->Find("Pop")->GetComponent<Button>();
  Button* typo = level->Find("Typo")->GetComponent<Button>();

  struct Case {
    const char* name;
    bool on;
    float heard;  // the volume the effect sounds at
  } cases[] = {{"switch on", true, 1.f}, {"switch off", false, 0.f}, {"on again", true, 1.f}};
  // No frame runs between the clicks, so earlier voices still count and the total goes 1, 2, 3,
  // including the click made with the switch off.
  int voices = 0;
  for (const auto& c : cases) {
    AudioManager::SoundOn(c.on);
    Log::Capture log;
    pop->Click();
    EXPECT_EQ(Effects()->VoiceCount(), ++voices) << c.name;
    EXPECT_FLOAT_EQ(Effects()->EffectiveVolume(), c.heard) << c.name;
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"AudioManager:PlaySFXwhoosh"}) << c.name;
  }

  // A name not in the list: one warning however often it is asked for, and nothing plays.
  Log::Capture log;
  typo->Click();
  typo->Click();
  EXPECT_EQ(Effects()->VoiceCount(), voices);
  // Comparing the whole log checks two things: the second click adds no further warning, and
  // neither click writes a PlaySFX line.
  EXPECT_EQ(log.Lines(), std::vector<std::string>{
                             "AudioManager: warning: no sound named \"whosh\" in the effects list"});
}

TEST_F(SoundTest, WithoutPlayersTheEntryPointsDoNothing) {
  Log::Capture log;
  SFXManager::Play(0);
  BGMManager::PlayBgmClip(0);
  AudioManager::PlaySFX(0);
  // The switch does not need the players: it stores 0 even here, and a 9 below would mean the key
  // was never written.
  AudioManager::SoundOn(false);
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(SettingsStore::Get().GetInt("SoundOn", 9), 0);
}

TEST_F(SoundTest, SwitchingOffSilencesBothSourcesAtOnceAndTheMusicRunsOn) {
  LoadManagers();
  Run(0.5f);
  AudioManager::Switch();
  EXPECT_FALSE(AudioManager::SoundOn());
  EXPECT_FLOAT_EQ(Music()->volume, 0.f);
  EXPECT_FLOAT_EQ(Effects()->volume, 0.f);
  EXPECT_EQ(SettingsStore::Get().GetInt("SoundOn"), 0);
  const float before = Music()->Time();
  Run(0.5f);
  EXPECT_TRUE(Music()->IsPlaying());
  // Half a second was run. Asking for 0.3 leaves room for inexact timing but still needs the music
  // to have moved on while muted.
  EXPECT_GT(Music()->Time(), before + 0.3f);
  AudioManager::Switch();
  EXPECT_FLOAT_EQ(Music()->volume, 1.f);
  EXPECT_FLOAT_EQ(Effects()->volume, 1.f);
}

TEST_F(SoundTest, BindingASecondListenerNotifiesTheFirstAgain) {
  LoadManagers();
  std::vector<std::string> heard;
  AudioManager::BindEvent([&](bool on) { heard.push_back(std::string("a") + (on ? "1" : "0")); });
  AudioManager::BindEvent([&](bool on) { heard.push_back(std::string("b") + (on ? "1" : "0")); });
  AudioManager::Switch();
  // Each bind calls all listeners bound so far with the current state: the first gives a1, the
  // second a1 and b1. The switch then gives a0 and b0, in binding order.
  EXPECT_EQ(heard, (std::vector<std::string>{"a1", "a1", "b1", "a0", "b0"}));
}

TEST_F(SoundTest, ADuplicatePlayerKeepsTheFirstAsInstanceAndStays) {
  LoadManagers();
  SFXManager* first = SFXManager::Instance();
  SceneObject* extra = Scene::Get().CreateObject("ExtraSFX");
  extra->AddComponent<AudioSource>()->playOnAwake = false;
  auto* dup = extra->AddComponent<SFXManager>();
  // The frame gives a deferred removal time to happen. The Ref below tests true only if the
  // duplicate component still exists.
  Frames(1);
  EXPECT_EQ(SFXManager::Instance(), first);
  EXPECT_TRUE(Ref<SFXManager>(dup));
  EXPECT_EQ(dup->type, AudioType::SFX);
}

TEST_F(SoundTest, ToggleButtonShowsTheStateAndItsClickIsHeardOnlyWhenTurningOn) {
  LoadManagers();
  SceneObject* b = Scene::Get().CreateObject("SoundBtn");
  // The object stays inactive while its parts are added and btn, soundOn and soundOff are filled
  // in, so all three are set before it is activated.
  b->SetActive(false);
  auto* button = b->AddComponent<Button>();
  SceneObject* on = b->AddChild("On");
  SceneObject* off = b->AddChild("Off");
  auto* ui = b->AddComponent<SoundBtnUI>();
  ui->btn = button;
  ui->soundOn = on;
  ui->soundOff = off;
  b->SetActive(true);
  Frames(1);
  EXPECT_TRUE(on->ActiveSelf());
  EXPECT_FALSE(off->ActiveSelf());

  Log::Capture log;
  button->Click();  // off: the click plays at volume 0
  EXPECT_FALSE(AudioManager::SoundOn());
  EXPECT_TRUE(off->ActiveSelf());
  EXPECT_FALSE(on->ActiveSelf());
  EXPECT_TRUE(log.Has("AudioManager:PlaySFXclick"));
  EXPECT_FLOAT_EQ(Effects()->EffectiveVolume(), 0.f);
  button->Click();  // on: heard
  // The click that turns the sound on must itself be heard, so its volume follows the new state
  // and not the one before the press.
  EXPECT_FLOAT_EQ(Effects()->EffectiveVolume(), 1.f);
  EXPECT_EQ(log.Count("AudioManager:PlaySFXclick"), 2u);
  EXPECT_TRUE(on->ActiveSelf());
}

TEST_F(SoundTest, AfterACompletedRewardedVideoTheMusicStartsAgainFromTheTop) {
  LoadManagers();
  SceneObject* ads = Scene::Get().CreateObject("Ads");
  ads->AddComponent<OrvantaAdvertesment>();
  ads->AddComponent<AdsController>();
  AdsController::InitAds();
  // Takes the music past 2.5 seconds, so a time under 0.2 after the video can only be a restart.
  // Music resumed where it stopped would still read more than 2.5.
  Run(3.f);
  ASSERT_GT(Music()->Time(), 2.5f);
  AdsController::ShowVideo([] {});
  Frames(2);
  EXPECT_FALSE(root_->Find("BGM")->ActiveSelf());
  EXPECT_FALSE(Music()->IsPlaying());
  Run(DesktopAdNetwork::VideoSeconds());
  ASSERT_TRUE(root_->Find("BGM")->ActiveSelf());
  EXPECT_TRUE(Music()->IsPlaying());
  EXPECT_LT(Music()->Time(), 0.2f);
}

TEST_F(SoundTest, ProgressDriverReportsFractionsAndTheEndOnce) {
  SceneObject* o = Scene::Get().CreateObject("Voice");
  auto* src = o->AddComponent<AudioSource>();
  src->playOnAwake = false;
  std::vector<float> progress;
  int ends = 0;
  // PlayClip and OnUpdate return the source, so the calls nest and both handlers are attached to
  // the same object.
  AudioExtend::OnComplete(
      AudioExtend::OnUpdate(AudioExtend::PlayClip(src, AudioClip{"sounds/click"}),
                            [&](float f) { progress.push_back(f); }),
      [&] { ++ends; });
  EXPECT_EQ(o->GetComponents<AudioEventDriver>().size(), 1u);  // one driver for both handlers
  const float length = src->Length();
  ASSERT_GT(length, 0.f);
  // Runs half a second past the end, so an end reported again on later frames would push the count
  // above 1.
  Run(length + 0.5f);
  ASSERT_FALSE(progress.empty());
  // This has to come before the second PlayClip: the handler keeps appending, and a new play-out
  // starts again from low fractions.
  for (size_t i = 1; i < progress.size(); ++i) EXPECT_GE(progress[i], progress[i - 1]);
  EXPECT_LE(progress.back(), 1.f);
  EXPECT_EQ(ends, 1);
  // No handler is bound again here. The ones from the first play-out stay attached, which is why
  // the count of ends reaches 2.
  AudioExtend::PlayClip(src, AudioClip{"sounds/click"});  // a second play-out reports again
  Run(length + 0.5f);
  EXPECT_EQ(ends, 2);
  EXPECT_EQ(AudioExtend::Volume_Change(src, 0.25f), src);
  EXPECT_FLOAT_EQ(src->volume, 0.25f);
}

}  // namespace
}  // namespace brimble::test
