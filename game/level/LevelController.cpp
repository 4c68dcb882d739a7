// The level catalogue: ordering, progress records, showing, completing and leaving levels.
#include "game/level/LevelController.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/files/Log.h"
#include "engine/files/Resources.h"
#include "engine/files/SettingsStore.h"
#include "game/economy/CoinManager.h"
#include "game/framework/DelayExtend.h"
#include "game/framework/GameEntryBase.h"
#include "game/framework/GoManager.h"
#include "game/framework/SaveNotice.h"
#include "game/framework/UIManager.h"
#include "game/level/LevelBehaviour.h"
#include "game/level/LevelSelectPanel.h"
#include "game/level/StartPanel.h"
#include "game/level/VictoryMan.h"
#include "game/level/VictoryPanel.h"
#include "game/services/AdsController.h"
#include "game/services/EventLog.h"

namespace brimble {

void LevelController::Awake() {
  levelNumber = SettingsStore::Get().GetInt(kLevelNumberKey, 1);
  // Level 1 is always open, whatever a tampered or damaged store says.
  if (levelNumber < 1) {
    Log::Warn("LevelController", "stored \"" + std::string(kLevelNumberKey) + "\" " +
                                     std::to_string(levelNumber) + " is below 1; level 1 stays open");
    levelNumber = 1;
  }
  quickLevelIndex = SettingsStore::Get().GetInt(kQuickLevelIndexKey, 0);
  levelDataCount = static_cast<int>(levelBehaviourList.size());
}

void LevelController::Start() {
  GetCompontents();
  Init();
  levelDataCount = static_cast<int>(levelBehaviourList.size());
  for (size_t i = 0; i < levelBehaviourList.size(); ++i)
    if (!levelBehaviourList[i].IsSet()) {
      GameEntryBase::FailStart("level template " + std::to_string(i) +
                               " of the level list is missing");
      return;
    }
  if (levelNumbers.size() < levelBehaviourList.size()) {
    GameEntryBase::FailStart("the level texts list " + std::to_string(levelNumbers.size()) +
                             " levels but there are " + std::to_string(levelBehaviourList.size()) +
                             " level templates");
    return;
  }
  // Ids and numbers come from the list and the texts, so the order is known without reading a
  // level file; each template gets its id and number when it is loaded.
  std::vector<size_t> order(levelBehaviourList.size());
  for (size_t i = 0; i < order.size(); ++i) {
    order[i] = i;
    const int id = static_cast<int>(i), number = levelNumbers[i];
    levelBehaviourList[i].OnLoad([id, number](LevelBehaviour& lb) {
      lb.id = id;
      lb.number = number;
    });
  }
  std::stable_sort(order.begin(), order.end(),
                   [](size_t a, size_t b) { return levelNumbers[a] < levelNumbers[b]; });
  std::vector<LazyTemplate<LevelBehaviour>> sorted;
  sortedIds_.clear();
  for (size_t i : order) {
    sorted.push_back(std::move(levelBehaviourList[i]));
    sortedIds_.push_back(static_cast<int>(i));
  }
  levelBehaviourList = std::move(sorted);
  InitLevelDataList();
}

void LevelController::InitLevelDataList() {
  SettingsStore& store = SettingsStore::Get();
  const std::string text = store.GetString(KeyStr::LevelDataJsonKey, "");
  levelDataList.clear();
  if (!text.empty()) {
    std::string why;
    std::vector<std::string> repairs;
    // Nothing the player earned is thrown away: a text that had to be read around, or could not
    // be read at all, stays as it was under a backup key of its own that no later one replaces.
    if (!LevelListFromJson(text, levelDataList, why, &repairs)) {
      const std::string kept = store.KeepAside(kLevelDataBackupKey, text);
      Log::Warn("LevelController", "the stored level list cannot be read (" + why +
                                       "); kept under \"" + kept + "\" and rebuilt");
      levelDataList.clear();
    } else if (!repairs.empty()) {
      for (const std::string& r : repairs) Log::Warn("LevelController", "the stored level list's " + r);
      const std::string kept = store.KeepAside(kLevelDataBackupKey, text);
      Log::Warn("LevelController", "the stored level list as it was is kept under \"" + kept + "\"");
    }
  }
  // A record whose number could not be read takes the catalogue's.
  for (size_t i = 0; i < levelDataList.size() && i < levelNumbers.size(); ++i)
    if (levelDataList[i].number == 0) levelDataList[i].number = levelNumbers[i];
  for (int i = static_cast<int>(levelDataList.size()); i < levelDataCount; ++i)
    levelDataList.push_back(LevelClass::Fresh(i, levelNumbers[static_cast<size_t>(i)]));
  SaveLevelList();
}

void LevelController::SaveLevelList() {
  SettingsStore::Get().SetString(KeyStr::LevelDataJsonKey, LevelListToJson(levelDataList));
}

int LevelController::LevelIdAt(int index) const {
  const auto& entry = levelBehaviourList.at(static_cast<size_t>(index));
  // A template put in by hand (tests, tools) carries its own id.
  if (entry.IsLoaded() || static_cast<size_t>(index) >= sortedIds_.size()) return entry->id;
  return sortedIds_[static_cast<size_t>(index)];
}

bool LevelController::Show(const LazyTemplate<LevelBehaviour>& entry, int levelindex,
                           bool _quickstart) {
  const LevelBehaviour* templ = entry.get();
  if (!templ) {
    // A broken level file: the reason is logged, the player stays on the screen they asked from
    // (its caller keeps it up) and is told in the notice strip.
    Log::Error("LevelController", "level " + std::to_string(levelindex + 1) + " (\"" +
                                      entry.Prefab() + "\") cannot be shown");
    SaveNotice::Say(SaveNotice::kLevelTextId);
    return false;
  }
  quickLevelIndex = levelindex;
  SettingsStore::Get().SetInt(kQuickLevelIndexKey, quickLevelIndex);
  currentIndex = levelindex;
  quickstart = _quickstart;
  SceneObject* copy = Scene::Get().Instantiate(*templ->Object(), levelScene.get());
  LevelBehaviour* level = copy ? copy->GetComponent<LevelBehaviour>() : nullptr;
  if (!level) {  // the copy took itself down as it was made
    Log::Error("LevelController", "level " + std::to_string(levelindex + 1) + " (\"" +
                                      entry.Prefab() + "\") destroyed itself as it was shown");
    return false;
  }
  if (!shownPrefab_.empty() && shownPrefab_ != entry.Prefab()) Resources::Evict(shownPrefab_);
  shownPrefab_ = entry.Prefab();
  level->InitLevel(levelindex + 1);
  currentLevel = level;
  currentId_ = level->id;
  currentNumber_ = level->number;
  EventLog::LevelEnterLogEvent(std::to_string(level->number));
  return true;
}

bool LevelController::ShowLevel(int levelindex, bool _quickstart) {
  if (levelindex < 0 || levelindex >= LevelCount()) {
    Log::Error("LevelController", "there is no level at position " + std::to_string(levelindex) +
                                      " of " + std::to_string(LevelCount()));
    return false;
  }
  return Show(levelBehaviourList[static_cast<size_t>(levelindex)], levelindex, _quickstart);
}

bool LevelController::QuickStart() {
  if (LevelCount() == 0) return false;
  // The stored position may name a level an update removed, or be tampered with: the nearest
  // level there is opens instead.
  if (quickLevelIndex < 0 || quickLevelIndex >= LevelCount()) {
    const int nearest = std::clamp(quickLevelIndex, 0, LevelCount() - 1);
    Log::Warn("LevelController", "stored \"" + std::string(kQuickLevelIndexKey) + "\" " +
                                     std::to_string(quickLevelIndex) + " is outside the " +
                                     std::to_string(LevelCount()) + " levels; opening position " +
                                     std::to_string(nearest));
    quickLevelIndex = nearest;
  }
  return ShowLevel(quickLevelIndex, true);
}

bool LevelController::ShowVideoLevel(int levelindex, bool _quickstart) {
  if (!Show(videoLevel, levelindex, _quickstart)) return false;
  SettingsStore::Get().SetInt(kVideoOffsetKey, 0);
  return true;
}

std::vector<int> LevelController::SkippedLevels() {
  std::vector<int> out;
  const std::string stored = SettingsStore::Get().GetString(kSkippedKey, "");
  size_t at = 0;
  while (at < stored.size()) {
    const size_t comma = std::min(stored.find(',', at), stored.size());
    const std::string item = stored.substr(at, comma - at);
    try {
      size_t used = 0;
      const int id = std::stoi(item, &used);
      if (used == item.size() && id >= 0 && std::find(out.begin(), out.end(), id) == out.end())
        out.push_back(id);
      else
        throw std::invalid_argument(item);
    } catch (const std::exception&) {  // a damaged entry names no level: only it is dropped
      Log::Warn("LevelController", std::string("\"") + kSkippedKey + "\": ignoring \"" + item + "\"");
    }
    at = comma + 1;
  }
  return out;
}

namespace {
// Notes whether the level just completed was skipped or solved; a solve clears an earlier skip.
void RecordSkip(int id, bool skipped) {
  std::vector<int> list = LevelController::SkippedLevels();
  const auto it = std::find(list.begin(), list.end(), id);
  if (skipped == (it != list.end())) return;
  if (skipped)
    list.push_back(id);
  else
    list.erase(it);
  std::string text;
  for (int v : list) text += (text.empty() ? "" : ",") + std::to_string(v);
  SettingsStore::Get().SetString(LevelController::kSkippedKey, text);
}
}  // namespace

void LevelController::LevelComplete() {
  if (const LevelBehaviour* l = currentLevel.get(); l && !l->isRewardLevel)
    RecordSkip(currentId_, skipping);
  skipping = false;
  EventLog::LevelCompleteLogEvent(std::to_string(currentNumber_));
  Log::Line("LevelCompleted");
  UIManager::ShowPanel<VictoryMan>();
  UnLockNextLevel();  // this controller's own progress, not a lookup of itself in the registry
  DelayExtend::Delay(this, 2.f, [this] {
    if (currentNumber_ > 3) AdsController::ShowInsert();
    if (LevelBehaviour* l = currentLevel.get()) Scene::Get().Destroy(l->Object());
    UIManager::ShowPanel<VictoryPanel>();
  });
}

void LevelController::UnLockNextLevel() {
  const int next = currentIndex + 1;
  if (next >= static_cast<int>(levelBehaviourList.size())) return;  // the last level: nothing opens
  // The position, the highest level and the list that opens it, as one.
  SettingsStore::Together together;
  quickLevelIndex = next;
  SettingsStore::Get().SetInt(kQuickLevelIndexKey, quickLevelIndex);
  const LevelClass& record = levelDataList[static_cast<size_t>(LevelIdAt(next))];
  if (levelNumber < record.number) {
    levelNumber = record.number;
    SettingsStore::Get().SetInt(kLevelNumberKey, levelNumber);
    EventLog::LeveUnlockLogEvent(std::to_string(currentNumber_), std::to_string(levelNumber));
  }
  SaveLevelList();
}

bool LevelController::ShowNextLevel() {
  // Levels since the last reward level; the rule looks no further than a handful, so a stored
  // count out of that range (tampered, or at the int limit) counts as the most it needs.
  const int v = std::clamp(SettingsStore::Get().GetInt(kVideoOffsetKey, 0), 0, kVideoOffsetCap) + 1;
  const bool a = AdsController::IsVideoAvailable();
  const int keys = CoinManager::coin();
  if (a && ((v >= 3 && keys <= 1) || (v >= 5 && keys >= 2)) && videoLevel.IsSet())
    return ShowVideoLevel(currentIndex, false);
  if (currentIndex + 1 >= static_cast<int>(levelBehaviourList.size())) {
    SettingsStore::Get().SetInt(kVideoOffsetKey, v);
    Log::Line("LevelOver");
    if (LevelSelectPanel* p = UIManager::GetPanel<LevelSelectPanel>()) p->ShowFinished();
    return true;
  }
  if (!ShowLevel(currentIndex + 1, false)) return false;
  SettingsStore::Get().SetInt(kVideoOffsetKey, v);
  return true;
}

void LevelController::LevelBack() {
  if (LevelBehaviour* l = currentLevel.get()) Scene::Get().Destroy(l->Object());
  if (quickstart) {
    UIManager::ShowPanel<StartPanel>();
  } else {
    UIManager::ShowPanel<LevelSelectPanel>();
  }
}

namespace {
const TypeRegistration<LevelController> reg("LevelController", [](auto& t) {
  t.Field("levelBehaviourList", &LevelController::levelBehaviourList)
      .Field("levelScene", &LevelController::levelScene)
      .Field("videoLevel", &LevelController::videoLevel);
});
}  // namespace

}  // namespace brimble
