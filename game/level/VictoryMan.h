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
};

}  // namespace brimble
