// The haptics switch, the feedback entry point and the toggle button.
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "game/audio/VibratorBtnUI.h"
#include "tests/game/test_sdk_fixture.h"

namespace brimble::test {
namespace {

// Drives the haptics switch from its stored setting through VibratorManager to the recorded play
// history, then the toggle button on top of it. A test seeds SettingsStore, creates a manager or
// calls its static functions, and reads the outcome from the store, the listener calls, the log
// and Haptics::History. Creation reads the setting, so a test that needs a given state stores it
// before calling MakeManager. VibratorButtonTest adds a button that must be built after the
// manager and whose clicks go through the same switch.
class HapticsTest : public ServicesTest {
 protected:
  VibratorManager* MakeManager() {
    return Scene::Get().CreateObject("[VibratorManager]")->AddComponent<VibratorManager>();
  }
};

TEST_F(HapticsTest, CreationReadsTheStoredSwitchAndRewritesIt) {
  struct Case {
    const char* name;
    bool stored;
    int value;
    bool on;
    int rewritten;
  } cases[] = {
      {"first start", false, 0, true, 1}, {"on", true, 1, true, 1},
      {"off", true, 0, false, 0},         {"damaged 5", true, 5, false, 0},
      {"damaged -1", true, -1, false, 0},
  };
  for (const auto& c : cases) {
    SettingsStore::Get().DeleteAll();
    if (c.stored) SettingsStore::Get().SetInt("VibratorEnable", c.value);
    std::vector<bool> heard;
    // Assigning the whole list drops the lambda of the previous pass, whose captured vector is
    // gone by now. It has to be in place before MakeManager, because the one expected call comes
    // during creation.
    VibratorManager::OnSwitch = {[&](bool on) { heard.push_back(on); }};
    MakeManager();
    EXPECT_EQ(VibratorManager::VibratorEnable(), c.on) << c.name;
    // The fallback 99 is neither 0 nor 1, so a creation that failed to write the key would show up
    // here.
    EXPECT_EQ(SettingsStore::Get().GetInt("VibratorEnable", 99), c.rewritten) << c.name;
    EXPECT_EQ(heard, std::vector<bool>{c.on}) << c.name;
    Scene::Get().Clear();
  }
}

TEST_F(HapticsTest, TriggerPlaysTheKindOnlyWhileOn) {
  Log::Capture log;
  VibratorManager::VibratorEnable(true);
  VibratorManager::Trigger(4);
  VibratorManager::Trigger(HapticTypes::Failure);
  // Failure is recorded as 6, so the plain integer and the enum form of Trigger share one
  // numbering.
  EXPECT_EQ(Haptics::History(), (std::vector<int>{4, 6}));
  EXPECT_TRUE(log.Has("[VibratorManager]:Trigger4"));
  EXPECT_TRUE(log.Has("[VibratorManager]:Trigger6"));

  VibratorManager::VibratorEnable(false);
  VibratorManager::Trigger(6);
  EXPECT_EQ(Haptics::History().size(), 2u);
  EXPECT_EQ(log.Count("[VibratorManager]:VibratorEnable==False"), 1u);
  EXPECT_EQ(SettingsStore::Get().GetInt("VibratorEnable"), 0);
}

TEST_F(HapticsTest, UnknownLevelPlaysNothingAndNeverCrashes) {
  Log::Capture log;
  // 7 is one above Failure and -1 is below zero, so both ends of the range are tried.
  VibratorManager::Trigger(7);
  VibratorManager::Trigger(-1);
  EXPECT_TRUE(Haptics::History().empty());
  EXPECT_TRUE(log.Has("haptics: warning: unknown haptic kind 7"));
}

TEST_F(HapticsTest, EveryKindHasItsOwnRumble) {
  for (int k = 0; k < Haptics::kKindCount; ++k) {
    const Haptics::Rumble r = Haptics::RumbleOf(k);
    EXPECT_GT(r.millis, 0u) << k;
    for (int j = 0; j < k; ++j) {
      const Haptics::Rumble o = Haptics::RumbleOf(j);
      // Two kinds may share one or two of the values, but not all three. With j below k, each pair
      // is compared once.
      EXPECT_FALSE(r.low == o.low && r.high == o.high && r.millis == o.millis) << k << " vs " << j;
    }
  }
}

TEST_F(HapticsTest, BindingASecondListenerTellsTheFirstAgain) {
  int first = 0, second = 0;
  VibratorManager::BindEvent([&](bool) { ++first; });
  VibratorManager::BindEvent([&](bool) { ++second; });
  // Binding calls every bound listener, so the first hears its own binding and then the second
  // one. A listener must therefore tolerate being told the same state again.
  EXPECT_EQ(first, 2);
  EXPECT_EQ(second, 1);
}

class VibratorButtonTest : public HapticsTest {
 protected:
  // A button object with its two state images; returns the button component.
  VibratorBtnUI* MakeButton() {
    SceneObject* root = Scene::Get().CreateObject("Vibrator");
    root->SetActive(false);  // fields are wired before its creation step, as a scene file does
    auto* btn = root->AddComponent<Button>();
    on_ = root->AddChild("On");
    off_ = root->AddChild("Off");
    auto* ui = root->AddComponent<VibratorBtnUI>();
    ui->btn = btn;
    ui->vibratorOn = on_;
    ui->vibratorOff = off_;
    root->SetActive(true);
    button_ = btn;
    return ui;
  }
  // Filled by MakeButton and null before it. The objects belong to the scene, so these pointers
  // must not be used after the button is destroyed or the scene cleared.
  SceneObject* on_ = nullptr;
  SceneObject* off_ = nullptr;
  Button* button_ = nullptr;
};

TEST_F(VibratorButtonTest, ShowsTheStateFromItsFirstFrameAndTogglesWithAConfirmingImpact) {
  SettingsStore::Get().SetInt("VibratorEnable", 0);
  MakeManager();
  MakeButton();
  Frames(1);
  EXPECT_FALSE(on_->ActiveSelf());
  EXPECT_TRUE(off_->ActiveSelf());

  button_->Click();  // off -> on: felt once, as a light impact
  EXPECT_TRUE(VibratorManager::VibratorEnable());
  // Trigger plays nothing while the switch is off, so this impact is recorded only if the switch
  // changes before the impact is asked for.
  EXPECT_EQ(Haptics::History(), std::vector<int>{static_cast<int>(HapticTypes::LightImpact)});
  EXPECT_TRUE(on_->ActiveSelf());
  EXPECT_FALSE(off_->ActiveSelf());

  button_->Click();  // on -> off: nothing felt
  EXPECT_EQ(Haptics::History().size(), 1u);
  EXPECT_EQ(SettingsStore::Get().GetInt("VibratorEnable"), 0);
  EXPECT_TRUE(off_->ActiveSelf());
}

TEST_F(VibratorButtonTest, IPadGetsNoButtonButTriggerStillFollowsTheSwitch) {
  Device::SetModel("iPad13,4");
  for (const int stored : {1, 0}) {
    SCOPED_TRACE(stored);
    SettingsStore::Get().SetInt("VibratorEnable", stored);
    // Without this, the impact recorded in the pass with 1 would still be counted in the pass with
    // 0.
    Haptics::ClearHistory();
    MakeManager();
    VibratorBtnUI* ui = MakeButton();
    // MakeButton ends by activating the object, so finding it inactive here means the component
    // hid it again.
    EXPECT_FALSE(ui->Object()->ActiveSelf());
    VibratorManager::Trigger(1);
    EXPECT_EQ(Haptics::History().size(), stored == 1 ? 1u : 0u);
    Scene::Get().Clear();
  }

  Device::SetModel("ipad mini");  // the test is case-sensitive
  EXPECT_FALSE(VibratorManager::IsiPad());
  Device::SetModel("Desktop Linux x86_64");
  EXPECT_FALSE(VibratorManager::IsiPad());
}

TEST_F(VibratorButtonTest, ADestroyedButtonIsNotToldAboutLaterSwitches) {
  MakeManager();
  VibratorBtnUI* ui = MakeButton();
  Frames(1);
  Scene::Get().Destroy(ui->Object());
  VibratorManager::Switch();  // would touch the destroyed button if its listener were stale
  // With nothing stored the manager starts on, so a single Switch ends at off.
  EXPECT_FALSE(VibratorManager::VibratorEnable());
}

}  // namespace
}  // namespace brimble::test
