// VictoryMan: the victory figure that slides in the moment a level is completed.
#pragma once
#include "engine/core/Handle.h"
#include "game/framework/UIPanel.h"

namespace brimble {

class Image;
class SceneObject;

class VictoryMan : public Extends<VictoryMan, UIPanel> {
 public:
  Ref<Image> manImg;        // "Man"
  Ref<SceneObject> effect;  // first child of "Man"

  void Awake() override;
  void LShow() override;  // figure from (-200, -400) to (116.5, -166) in 0.5 s, effect on
  void LHide() override;
  // The victory card has come: the figure climbs from beside the finished level (where the
  // scene anchors it, clear of the level's question) to the top of the card, above its ribbon.
  void StandOnCard();

  Vec2 cardAnchor{0.6f, 0.85f};  // editor: the figure's anchor while the victory card shows

 private:
  Vec2 levelAnchor_{0.5f, 0.5f};  // the scene's anchor: beside the finished level
};

}  // namespace brimble
