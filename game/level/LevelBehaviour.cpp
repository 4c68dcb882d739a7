// The level runtime and the three level-flow actions.
#include "game/level/LevelBehaviour.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "game/audio/SFXManager.h"
#include "game/framework/GameController.h"
#include "game/framework/GoManager.h"
#include "game/framework/ZepKit.h"
#include "game/level/LevelController.h"
#include "game/level/LevelUIPanel.h"
#include "game/services/AdsController.h"

namespace brimble {

// Runs one level from creation to its end. Awake gathers the level's components and gives each
// ObjectBaseBehaviour a handle back to the level; InitLevel then fills the HUD and starts play.
// GameController::gaming is the state they share: InitLevel raises it, LevelComplete and LevelBack
// lower it, and LevelComplete does nothing while it is down. Progress, panels and the removal of a
// finished level are left to LevelController.
void ObjectBaseBehaviour::Init(LevelBehaviour* _level) {
  level = _level;
}

void LevelBehaviour::Awake() {
  SceneObject* root = Object();
  objects.clear();
  completes.clear();
  for (auto* o : root->GetComponentsInChildren<ObjectBaseBehaviour>(true)) objects.emplace_back(o);
  for (auto* c : root->GetComponentsInChildren<CompleteEventBehaviour>(true))
    completes.emplace_back(c);
  // Loops over a copy, so an Init that changes objects cannot invalidate the iteration; each
  // handle is checked again in case its component has gone by then.
  const auto list = objects;
  for (const auto& r : list)
    if (ObjectBaseBehaviour* o = r.get()) o->Init(this);
  // Unlike the two searches above, this one passes false and so skips inactive objects. With no
  // HUD found, InitLevel still starts play.
  leveluipanel = root->GetComponentInChildren<LevelUIPanel>(false);
  gameScene = nullptr;
  for (const auto& ch : root->Children())
    if (ch->Name() == "Game") {
      gameScene = ch.get();
      break;
    }
  // With the default scales, a ratio of 1.33 shrinks the field to 0.8 by 0.8, while 1.78 leaves it
  // as it is.
  if (gameScene && ZepKit::Ratio() < 1.4f) gameScene->SetLocalScale({padscalex, padscaley, 1});
  if (!showbanner) AdsController::ShowAdmobBar(false);
}

LevelBehaviour* LevelBehaviour::InitLevel(int levelnumber) {
  if (LevelUIPanel* hud = leveluipanel.get()) hud->UpdateInfo(this, levelnumber);
  GameController::gaming = true;
  GameController::leveltimer = 0;
  return this;
}

void LevelBehaviour::LevelComplete() {
  if (!GameController::gaming) return;  // once only, and never after leaving
  SFXManager::Play(1);
  // Lowered before the completion lists run, so an entry that calls LevelComplete again stops at
  // the check above.
  GameController::gaming = false;
  const auto list = completes;
  for (const auto& r : list)
    if (CompleteEventBehaviour* c = r.get()) c->CompleteEvent();
  GoManager::GetController<LevelController>()->LevelComplete();
  AdsController::ShowAdmobBar(true);
}

void LevelBehaviour::LevelBack() {
  // Lowered first, so a completion that arrives before the copy is gone does not count.
  GameController::gaming = false;
  GoManager::GetController<LevelController>()->LevelBack();
}

void LevelBehaviour::HideGameScene() {
  if (SceneObject* g = gameScene.get()) g->SetActive(false);
}

void LevelBehaviour::ShowGameScene() {
  if (SceneObject* g = gameScene.get()) g->SetActive(true);
}

struct LevelClass& LevelBehaviour::LevelClass() {
  // Only the index is kept, not a reference, because the controller may rebuild or grow its list.
  // Records are indexed by id, not play order: id 4 reads levelDataList.at(4), and an id past the
  // end throws.
  if (levelclass < 0) levelclass = id;
  return GoManager::GetController<LevelController>()->levelDataList.at(
      static_cast<size_t>(levelclass));
}

void Event_LevelComplete::_LevelComplete() {
  if (LevelBehaviour* l = level.get()) l->LevelComplete();
}

void Event_ToNextLevel::_ToNextLevel() {
  LevelController* lc = GoManager::GetController<LevelController>();
  // This level stays until the next one is there: a next level that cannot be read leaves the
  // player here, not on an empty screen. Destruction waits for the frame's end either way.
  const Ref<LevelBehaviour> leaving = lc->currentLevel;
  // Showing a level overwrites currentLevel, hence the handle taken beforehand. After the last
  // level this is also true, with the selection opened instead.
  if (!lc->ShowNextLevel()) return;
  if (LevelBehaviour* l = leaving.get()) Scene::Get().Destroy(l->Object());
}

void Event_LvRespawn::_Respawn() {
  SceneObject* part = level.get();
  if (!part) return;
  if (SceneObject* old = currentLevel.get()) Scene::Get().Destroy(old);
  SceneObject* copy = Scene::Get().Instantiate(*part, part->Parent());
  currentLevel = copy;
  // The copied part is inactive, so its copy must be switched on; the part itself stays off as the
  // source for later respawns.
  copy->SetActive(true);
}

namespace {
const TypeRegistration<ObjectBaseBehaviour> regBase("ObjectBaseBehaviour", [](auto& t) {
  t.Field("level", &ObjectBaseBehaviour::level);
});
const TypeRegistration<CompleteEventBehaviour> regComplete("CompleteEventBehaviour", [](auto& t) {
  t.Field("completeEvent", &CompleteEventBehaviour::completeEvent);
});
const TypeRegistration<LevelBehaviour> regLevel("LevelBehaviour", [](auto& t) {
  // The members that Awake fills, such as objects and gameScene, are not registered.
  t.Field("id", &LevelBehaviour::id)
      .Field("number", &LevelBehaviour::number)
      .Field("isRewardLevel", &LevelBehaviour::isRewardLevel)
      .Field("padscalex", &LevelBehaviour::padscalex)
      .Field("padscaley", &LevelBehaviour::padscaley)
      .Field("showbanner", &LevelBehaviour::showbanner)
      .Method("LevelComplete", &LevelBehaviour::LevelComplete)
      .Method("LevelBack", &LevelBehaviour::LevelBack)
      .Method("HideGameScene", &LevelBehaviour::HideGameScene)
      .Method("ShowGameScene", &LevelBehaviour::ShowGameScene);
});
const TypeRegistration<Event_LevelComplete> regEvComplete("Event_LevelComplete", [](auto& t) {
  t.Method("_LevelComplete", &Event_LevelComplete::_LevelComplete);
});
const TypeRegistration<Event_ToNextLevel> regEvNext("Event_ToNextLevel", [](auto& t) {
  t.Method("_ToNextLevel", &Event_ToNextLevel::_ToNextLevel);
});
const TypeRegistration<Event_LvRespawn> regEvRespawn("Event_LvRespawn", [](auto& t) {
  t.Field("level", &Event_LvRespawn::level).Method("_Respawn", &Event_LvRespawn::_Respawn);
});
}  // namespace

}  // namespace brimble
