// GameEntryBase / GameEntry: the scene entry on the scene's root. Its creation step collects every
// LBehaviour on an active object below it and calls LAwake on each, then runs the once-per-process
// work (string tables, level numbers, the persistent sound and vibration objects); its first-frame
// step calls every LStart. GameEntry adds the frame rate, multi-touch, ads and the screenshot key.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/framework/LBehaviour.h"

namespace brimble {

class GameEntryBase : public Extends<GameEntryBase, Component> {
 public:
  std::vector<Ref<LBehaviour>> behaviour_list;  // collected in the creation step, tree order
  static inline bool firstLoad = true;          // cleared by the first FirstLoadDo of the process

  void Awake() override;  // LAwake(), then FirstLoadDo()
  void Start() override;  // LStart()
  virtual void FirstLoadDo();
  virtual void CreateDontDestoryGameObject() {}

  // A start that cannot go on (a broken text resource, too few level entries): logs the error
  // naming what and where, keeps it for the program to report, and deactivates the running
  // scene's entry so that nothing half-loaded reaches the player.
  static void FailStart(const std::string& error);
  static const std::string& StartError() { return startError_; }  // empty while all is well
  static void ClearStartError() { startError_.clear(); }

  // Reads the level-text and UI-text resources into the string tables in the device's language
  // and fills the level numbers. False, with an error naming the resource and the line, on a
  // missing or malformed resource, a bad or repeated id.
  static bool LoadStringXml(std::string* error);
  // Every text the running scene's components and its levels will ask for, checked against the
  // loaded tables: a missing id stops the start here, naming the id and who asks for it, instead
  // of showing a blank label (or stopping a debug build) in the middle of play.
  static bool CheckTextIds(std::string* error);

 private:
  void LAwake();
  void LStart();
  static inline std::string startError_;
};

class GameEntry : public Extends<GameEntry, GameEntryBase> {
 public:
  void Awake() override;   // the base step, then 60 frames per second and multi-touch
  void Start() override;   // the base step, then the ads
  void Update() override;  // P held: a screenshot each frame
  void CreateDontDestoryGameObject() override;  // "[AudioManager]", then "[VibratorManager]"

  // Where the P key saves: next to the data folder, in "Brimble_Screenshot/<w>x<h>".
  static std::string ScreenshotFolder();
};

}  // namespace brimble
