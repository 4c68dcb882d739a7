// SaveNotice: tells the player once a run, in the game's own words, that progress cannot be saved
// right now (a data folder that cannot be written, a full disk, a read-only store), that a newer
// version of the game keeps it, or that a damaged store was set aside and play starts afresh.
// Play goes on with what was already stored; the banner shows for a few seconds and never takes
// a tap. The same strip says other things the player must hear about (Say), such as a level that
// cannot be opened.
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
  static constexpr int kLevelTextId = 503;     // the UI text said when a level cannot be opened

  Ref<SceneObject> banner;  // editor: shown while the notice is up, inactive otherwise
  Ref<Text> label;          // editor: the notice's text
  float seconds = 6.f;      // editor: how long it stays up

  // Raises the live notice's strip with UI text `textId` for `seconds`; logged, and only logged
  // when the scene has no notice.
  static void Say(int textId);

  void Awake() override;
  void Update() override;
  bool Shown() const { return shown_; }

 private:
  void Raise(int textId);
  static inline Ref<SaveNotice> live_;
  bool shown_ = false;
  float left_ = 0;
};

}  // namespace brimble
