// The list lives in one place so that no caller keeps a copy that misses one. Handles to the
// game's single components (Instance, _instance...) read as none once their objects are gone;
// those that can be reached are dropped here anyway, so that a reset does not depend on the order
// of the scene's destroy steps.
#include "game/framework/GameReset.h"

#include "engine/core/Engine.h"
#include "engine/platform/plugins/DesktopAdNetwork.h"
#include "game/audio/AudioManager.h"
#include "game/audio/VibratorManager.h"
#include "game/economy/CoinManager.h"
#include "game/economy/GiftManager.h"
#include "game/economy/ShopManager.h"
#include "game/framework/GameController.h"
#include "game/framework/GameEntryBase.h"
#include "game/framework/GameTimer.h"
#include "game/framework/GoManager.h"
#include "game/framework/StringClass.h"
#include "game/framework/TestOutSide.h"
#include "game/framework/TextExtend.h"
#include "game/framework/ZepKit.h"
#include "game/level/LevelController.h"
#include "game/services/AdsController.h"
#include "game/services/Advertisement.h"
#include "game/services/OrvantaAdvertesment.h"
#include "game/services/OrvantaCallbackManager.h"
#include "game/services/RateManager.h"

namespace brimble {

void ResetGameState() {
  // framework
  GameEntryBase::firstLoad = true;
  GameEntryBase::ClearStartError();
  GameController::gaming = false;
  GameController::leveltimer = 0;
  GameController::godmode = false;
  GameTimer::min = 0;
  GameTimer::second = 0;
  GameTimer::cangetreward = false;
  GoManager::_instance.Reset();
  StringClass::stringDict.clear();
  StringClass::uiDict.clear();
  TestOutSide::min = {0, 0};
  TestOutSide::max = {0, 0};
  TextExtend::temptext = 0;
  TextExtend::oncomplete = nullptr;
  ZepKit::language = ZepKit::kEnglish;
  ZepKit::firstloadenglish = true;
  ZepKit::hwratio = 0;
  ZepKit::firstloadratio = true;
  ZepKit::uisize = {0, 0};
  // level
  LevelController::levelNumbers.clear();
  LevelController::levelNumber = 1;
  LevelController::skipping = false;
  // economy
  CoinManager::_coin = 0;
  CoinManager::firstget = true;
  CoinManager::UpdateCoin.clear();
  CoinManager::arriving = 0;
  GiftManager::OnCountDownCompleteEvent.clear();
  GiftManager::OnGiftBtnClickEvent = nullptr;
  ShopManager::Instance.Reset();
  // audio
  AudioManager::Instance.Reset();
  AudioManager::OnSwitch.clear();
  AudioManager::_soundon = true;
  VibratorManager::vibratorEnable = true;
  VibratorManager::OnSwitch.clear();
  // services
  AdsController::returntype = VideoType::ShopItem;
  AdsController::returnAction = nullptr;
  AdsController::getob.Reset();
  AdsController::isVideoAvailable = false;
  DesktopAdNetwork::UseDeviceLanguage();  // the game tells it its language when it starts
  Advertisement::advertisement.Reset();
  OrvantaAdvertesment::_instance.Reset();
  OrvantaCallbackManager::Instance.Reset();
  OrvantaCallbackManager::initSuccessDelegate = nullptr;
  OrvantaCallbackManager::initFailedDelegate = nullptr;
  OrvantaCallbackManager::rewardedVideoListener = nullptr;
  OrvantaCallbackManager::interstitialAdListener = nullptr;
  OrvantaCallbackManager::nativeAdListener = nullptr;
  RateManager::instance.Reset();
}

namespace {
// Engine::Reset runs the game's reset last; the engine knows nothing else of the game.
const bool registered = [] {
  Engine::Get().SetGameReset(&ResetGameState);
  return true;
}();
}  // namespace

}  // namespace brimble
