// Feeds arbitrary messages from the ad plug-in to the game, as the plug-in sends them to the
// "OrvantaManager" object: the input is a method name, a zero byte and the payload (a placement,
// a log text or a JSON error record), possibly several such messages one after another. Frames run
// between them. Every message is taken or ignored with a log line, never a crash.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/files/Log.h"
#include "engine/files/SettingsStore.h"
#include "engine/platform/Device.h"
#include "game/audio/BGMManager.h"
#include "game/services/AdsController.h"
#include "game/services/OrvantaAdvertesment.h"
#include "game/services/OrvantaCallbackManager.h"

namespace {
using namespace brimble;

void MakeScene() {
  Scene::Get().Clear();
  SceneObject* ads = Scene::Get().CreateObject("Ads");
  ads->AddComponent<OrvantaAdvertesment>();
  ads->AddComponent<AdsController>();
  Scene::Get().CreateObject("BGM")->AddComponent<BGMManager>();
  AdsController::InitAds();
  Scene::Get().Frame(1.f / 60.f);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool init = [] {
    Log::SetStderr(false);
    const auto dir =
        std::filesystem::temp_directory_path() / ("brimble-fuzz-plugin-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    Device::SetHeadless(true);
    Device::SetDataFolder(dir);
    SettingsStore::Get().Open(dir);
    MakeScene();
    return true;
  }();
  (void)init;
  // A run of messages replaces the scene now and then, so state left by one input does not grow.
  static int inputs = 0;
  if (++inputs % 256 == 0) MakeScene();
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  for (int n = 0; n < 8 && !rest.empty(); ++n) {
    const size_t zero = rest.find('\0');
    const std::string method(rest.substr(0, zero));
    rest = zero == std::string_view::npos ? std::string_view() : rest.substr(zero + 1);
    const size_t end = rest.find('\0');
    const std::string payload(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    Scene::Get().SendMessage(OrvantaCallbackManager::kObjectName, method, payload);
    OrvantaSDKError e;
    OrvantaCallbackManager::ParseError(payload, e);
    Scene::Get().Frame(1.f / 60.f);
  }
  return 0;
}
