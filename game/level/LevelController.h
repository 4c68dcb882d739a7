// LevelController: owns the level templates and the player's progress. It orders the templates by
// their level numbers, keeps one persisted record per level, shows a level by copying its template
// under the level parent, records completion, slips in the reward level every few levels while a
// video can be shown, and returns to the menus when the player backs out.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/files/LazyTemplate.h"
#include "game/framework/GoController.h"
#include "game/level/LevelClass.h"

namespace brimble {

class LevelBehaviour;
class SceneObject;

class LevelController : public Extends<LevelController, GoController> {
 public:
  // Editor fields.
  // Level files are read when a level is first shown, not at start: the catalogue may be long.
  std::vector<LazyTemplate<LevelBehaviour>>
      levelBehaviourList;                   // templates; sorted into play order on the first frame
  Ref<SceneObject> levelScene;              // parent of the live level copy
  LazyTemplate<LevelBehaviour> videoLevel;  // the reward-level template (not in the list)

  std::vector<LevelClass> levelDataList;  // progress records, indexed by level id
  static inline std::vector<int>
      levelNumbers;                   // "number" of every level entry of the texts, in order
  static inline int levelNumber = 1;  // highest unlocked level number; persisted
  int currentIndex = 0;               // play-order position of the level being played
  Ref<LevelBehaviour> currentLevel;   // the live level copy
  int quickLevelIndex = 0;            // position the quick-start button opens; persisted

  // Settings-store keys besides KeyStr::LevelDataJsonKey.
  static constexpr const char* kLevelNumberKey = "levelNumber";
  static constexpr const char* kQuickLevelIndexKey = "QuickLevelIndex";
  static constexpr const char* kVideoOffsetKey = "VideoOffset";
  static constexpr int kVideoOffsetCap = 5;  // the reward-level rule counts no higher
  // A stored level list that cannot be read is kept here before the list is rebuilt.
  static constexpr const char* kLevelDataBackupKey = "LevelDataJsonKey.damaged";

  void Awake() override;  // reads "levelNumber" and "QuickLevelIndex", counts the templates
  void Start()
      override;  // GetCompontents, Init, numbers and sorts the templates, loads the records

  // Each of the ways to start a level says whether one started (or, for ShowNextLevel, the
  // selection with its finished note opened): false when its file cannot be read, which the
  // player is told. A caller hides its own screen only on true.
  bool ShowLevel(int levelindex, bool _quickstart);
  bool ShowVideoLevel(int levelindex, bool _quickstart);
  void LevelComplete();  // the running level was completed or skipped
  bool ShowNextLevel();  // the next level, or the reward level first when it is due
  void UnLockNextLevel();
  void LevelBack();  // leave the level for the start screen or the level selection
  bool QuickStart();  // the level at quickLevelIndex, or the nearest one when it is gone
  void InitLevelDataList();
  void SaveLevelList();

  // Levels passed by a skip video and not solved since, by id, kept under kSkippedKey as a
  // comma-separated list; the list's closing note says how many there are.
  static constexpr const char* kSkippedKey = "SkippedLevels";
  static inline bool skipping = false;  // the completion under way is a skip video's
  static std::vector<int> SkippedLevels();

  // The id and number of the level shown last; readable after its copy is gone.
  int CurrentLevelId() const { return currentId_; }
  int CurrentLevelNumber() const { return currentNumber_; }
  bool QuickStarted() const { return quickstart; }
  int LevelCount() const { return static_cast<int>(levelBehaviourList.size()); }
  // The id of the level at play-order position `index`, without reading its file.
  int LevelIdAt(int index) const;

 private:
  bool Show(const LazyTemplate<LevelBehaviour>& templ, int levelindex, bool _quickstart);
  int levelDataCount = 0;
  std::vector<int> sortedIds_;  // the id of each position, as sorted on the first frame
  bool quickstart = false;
  int currentId_ = 0;
  int currentNumber_ = 0;
  // The template of the level on show: kept while it may be played again, evicted from the
  // cache when another level is shown (a run through every level would otherwise keep them all).
  std::string shownPrefab_;
};

}  // namespace brimble
