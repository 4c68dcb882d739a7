// SaveNotice: tells the player once a run, in the game's own words, that progress cannot be saved
// right now (a data folder that cannot be written, a full disk, a read-only store), that a newer
// version of the game keeps it, or that a damaged store was set aside and play starts afresh.
// Play goes on with what was already stored; the banner shows for a few seconds and never takes
// a tap.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace brimble {

class SceneObject;
class Text;

class SaveNotice : public Extends<SaveNotice, Component> {
 public:
  static constexpr int kTextId = 500;          // the UI text of the notice
  static constexpr int kNewerTextId = 501;     // ... when a newer version's store is kept as it is
  static constexpr int kSetAsideTextId = 502;  // ... when a damaged store was set aside

  Ref<SceneObject> banner;  // editor: shown while the notice is up, inactive otherwise
  Ref<Text> label;          // editor: the notice's text
  float seconds = 6.f;      // editor: how long it stays up

  void Update() override;
  bool Shown() const { return shown_; }

 private:
  bool shown_ = false;
  float left_ = 0;
};

}  // namespace brimble
