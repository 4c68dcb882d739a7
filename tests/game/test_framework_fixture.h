// A clean game world per test: a temporary data folder with its own settings store, the scene,
// time, tweens and the game's process-wide state reset, and helpers to load scenes, run frames
// and press buttons the way the player would.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/files/Log.h"
#include "engine/files/Resources.h"
#include "engine/files/SceneFile.h"
#include "engine/files/SettingsStore.h"
#include "engine/input/Input.h"
#include "engine/platform/Device.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/economy/CoinManager.h"
#include "game/framework/GameController.h"
#include "game/framework/GameEntryBase.h"
#include "game/framework/GameReset.h"
#include "game/framework/GoManager.h"
#include "game/framework/StringClass.h"
#include "game/framework/TextExtend.h"
#include "game/framework/ZepKit.h"
#include "game/services/AdsController.h"

namespace brimble::testing {

class GameWorld : public ::testing::Test {
 protected:
  std::filesystem::path dir;

  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir = std::filesystem::temp_directory_path() /
          ("brimble_spine_" + std::string(info->test_suite_name()) + "_" + info->name() + "_" +
           std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    Engine::Get().Reset();
    Resources::SetRoot(BRIMBLE_ASSETS_DIR);  // also drops templates changed by an earlier test
    Device::SetHeadless(true);
    Device::SetDataFolder(dir);
    SettingsStore::Get().Close();
    SettingsStore::Get().Open(dir);
    ResetGameState();
  }

  void TearDown() override {
    // Leave the process as a fresh start finds it, for the suites that run after this one.
    Engine::Get().Reset();
    Resources::ClearCache();  // templates must go while the engine's tables still exist
    SettingsStore::Get().Close();
    Resources::SetRoot(BRIMBLE_ASSETS_DIR);
    ResetGameState();
    ZepKit::firstloadenglish = true;
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  // The process-wide state a fresh start of the game has (the game's one reset, which
  // Engine::Reset runs too), with the language pinned instead of read from the device.
  static void ResetGameState(int language = ZepKit::kEnglish) {
    ::brimble::ResetGameState();
    ZepKit::firstloadenglish = false;
    ZepKit::language = language;
  }

  // Loads assets/<name>.xml as the running scene; fails the test with the loader's message.
  void Load(const std::string& name) {
    std::string err;
    ASSERT_TRUE(SceneFile::LoadScene(name, err)) << err;
  }
  void LoadText(const std::string& xml, const std::string& file = "test.xml") {
    SceneFile::Roots roots;
    std::string err;
    ASSERT_TRUE(SceneFile::Parse(xml, file, roots, err)) << err;
    Scene::Get().LoadScene(std::move(roots));
  }

  // As the program runs them: each frame reads the input fed before it.
  static void Frames(int n, float dt = 1.f / 60.f) {
    for (int i = 0; i < n; ++i) Scene::Get().Frame(dt);
  }
  static void Seconds(float s) { Frames(static_cast<int>(s * 60.f + 0.5f)); }

  // The active object at `path` ("[UI]/StartPanel/QStartBtn" or a last part such as "QStartBtn").
  static SceneObject* Find(const std::string& path) { return Scene::Get().Find(path); }
  // Taps the middle of the active object at `path` with the finger, as the player would: press
  // in one frame, release in the next. Whatever lies on top there gets the tap.
  void Tap(const std::string& path) {
    SceneObject* o = Find(path);
    ASSERT_NE(o, nullptr) << "no active object " << path;
    const Vec2 at = EventSystem::ScreenRectOf(*o).Center();
    Input::FeedPointer(0, at, true);
    Frames(1);
    Input::FeedPointer(0, at, false);
    Frames(1);
  }
  // The shipped first level is solved by tapping its numbers in the order of the size each is
  // drawn: the huge 3, the 15 and the 99 are counted, and the tiny 8 completes it at once.
  void TapLevel01UpToItsLastNumber() {
    for (const char* n : {"Level01/Game/Num3", "Level01/Game/Num15", "Level01/Game/Num99"}) Tap(n);
  }
  void SolveLevel01() {
    TapLevel01UpToItsLastNumber();
    Tap("Level01/Game/Num8");
  }
  // The first start of a day opens the sign-in calendar over the start screen; a player collects
  // the day's keys to get past it.
  void CollectTodaysKeys() {
    if (!Find("[UI]/DailyRewardPanel")) return;
    Tap("DailyRewardPanel/Card/SignInBtn");
    Seconds(1.5f);
  }
  static std::string TextOf(const std::string& path) {
    SceneObject* o = Find(path);
    Text* t = o ? o->GetComponent<Text>() : nullptr;
    return t ? t->GetText() : "<no text at " + path + ">";
  }
};

}  // namespace brimble::testing
