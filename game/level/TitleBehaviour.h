// TitleBehaviour: the level title label; fills itself with the level's title (or the reward
// level's title) when the level hands itself over.
#pragma once
#include "game/level/ObjectBaseBehaviour.h"

namespace brimble {

class TitleBehaviour : public Extends<TitleBehaviour, ObjectBaseBehaviour> {
 public:
  void Init(LevelBehaviour* _level) override;
};

}  // namespace brimble
