// Shared fixture of the services tests: a fresh scene, clock and data folder (settings store and
// analytics file) per test, and every static of the services back at its process-start value.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/files/Log.h"
#include "engine/files/SettingsStore.h"
#include "engine/platform/Device.h"
#include "engine/platform/plugins/DesktopAdNetwork.h"
#include "engine/platform/plugins/Haptics.h"
#include "engine/platform/plugins/NativeCall.h"
#include "game/audio/AudioManager.h"
#include "game/audio/VibratorManager.h"
#include "game/economy/CoinManager.h"
#include "game/framework/GameController.h"
#include "game/framework/GameReset.h"
#include "game/services/AdsController.h"
#include "game/services/OrvantaAdvertesment.h"
#include "game/services/OrvantaCallbackManager.h"

namespace brimble::test {

class ServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetStderr(false);
    Engine::Get().Reset();
    // Process id, suite and test name together keep tests that run in parallel out of each other's
    // files.
    dir_ = std::filesystem::temp_directory_path() /
           ("brimble-services-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    // A fatal failure here makes GoogleTest skip the test body, though TearDown() still runs.
    ASSERT_TRUE(SettingsStore::Get().Open(dir_));
    Device::SetDataFolder(dir_);
    Device::SetHeadless(true);
    ResetStatics();
  }
  void TearDown() override {
    Engine::Get().Reset();
    ResetStatics();
    SettingsStore::Get().Close();
    Log::SetStderr(true);
    // Comes after Close(), so the store is no longer open on the folder being deleted.
    std::filesystem::remove_all(dir_);
  }

  // The game's one reset (Engine::Reset runs it too) and the plug-in's call record.
  static void ResetStatics() {
    ResetGameState();
    native::ClearCallHistory();
  }

  // Runs frames of 1/60 s until `seconds` of time have passed.
  static void Run(float seconds) {
    // The added half rounds to the nearest frame: 1 s gives 60.5, cut to 60, and 0.01 s gives 1.1,
    // cut to 1 where plain truncation would give 0.
    const int frames = static_cast<int>(seconds * 60.f + 0.5f);
    for (int i = 0; i < frames; ++i) Scene::Get().Frame(1.f / 60.f);
  }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) Scene::Get().Frame(1.f / 60.f);
  }

  // Every line of analytics.jsonl, parsed.
  std::vector<nlohmann::ordered_json> Events() const {
    std::vector<nlohmann::ordered_json> out;
    // If no event was written and the file does not exist, the loop reads nothing and the result
    // is empty.
    std::ifstream in(dir_ / DesktopAdNetwork::kEventsFile);
    for (std::string line; std::getline(in, line);)
      out.push_back(nlohmann::ordered_json::parse(line));
    return out;
  }
  // The event's parameters as (key, value) pairs in file order.
  static std::vector<std::pair<std::string, std::string>> Params(const nlohmann::ordered_json& e) {
    std::vector<std::pair<std::string, std::string>> out;
    // A missing "params" or a value that is not text throws, which fails the test.
    for (auto it = e.at("params").begin(); it != e.at("params").end(); ++it)
      out.emplace_back(it.key(), it.value().get<std::string>());
    return out;
  }
  static int CallCount(const std::string& call) {
    int n = 0;
    // Adds 1 per exact match, so `call` needs the full form, such as
    // "com.orvanta.sdk.OrvantaAds.showBanner".
    for (const auto& c : native::CallHistory()) n += c == call;
    return n;
  }

  std::filesystem::path dir_;
};

}  // namespace brimble::test
