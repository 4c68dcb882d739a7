// LevelBehaviour: runs one live copy of a level template. On creation it hands itself to every
// in-level component, finds the playing field ("Game"), shrinks it on wide screens and hides the
// banner for levels that want none; InitLevel starts play, LevelComplete ends it once, LevelBack
// leaves it.
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/level/ObjectBaseBehaviour.h"

namespace brimble {

class LevelUIPanel;
class SceneObject;
struct LevelClass;

class LevelBehaviour : public Extends<LevelBehaviour, Component> {
 public:
  int id = 0;                  // editor position of the template (set on the template at start)
  int number = 0;              // the level's number (set on the template at start)
  bool isRewardLevel = false;  // only the reward-level template
  std::vector<Ref<ObjectBaseBehaviour>> objects;       // every in-level component, also inactive
  std::vector<Ref<CompleteEventBehaviour>> completes;  // every completion list, also inactive
  Ref<LevelUIPanel> leveluipanel;                      // the level's HUD
  float padscalex = 0.8f;  // playing-field scale on screens wider than 1:1.4
  float padscaley = 0.8f;
  Ref<SceneObject> gameScene;  // the direct child "Game"
  bool showbanner = true;      // false hides the banner while this level is played

  void Awake() override;
  LevelBehaviour* InitLevel(int levelnumber);  // levelnumber: the number the HUD shows
  virtual void LevelComplete();  // success sound, play off, completion lists, the controller's work
  void LevelBack();
  void HideGameScene();
  void ShowGameScene();
  // The level's progress record, read from the controller on first use and then cached.
  // ("struct": the read-only property has the name of its type.)
  struct LevelClass& LevelClass();

 private:
  int levelclass = -1;  // index of the cached record
};

class Event_LevelComplete : public Extends<Event_LevelComplete, ObjectBaseBehaviour> {
 public:
  void _LevelComplete();  // completes the level this component belongs to
};

class Event_ToNextLevel : public Extends<Event_ToNextLevel, Component> {
 public:
  // Leaves the level without completing it (nothing unlocked, no victory) for the next one.
  void _ToNextLevel();
};

class Event_LvRespawn : public Extends<Event_LvRespawn, Component> {
 public:
  Ref<SceneObject> level;  // an inactive part of the level whose copies are the live part

  void Start() override { _Respawn(); }
  void _Respawn();  // replaces the live copy with a fresh one

 private:
  Ref<SceneObject> currentLevel;
};

}  // namespace brimble
