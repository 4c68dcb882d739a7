// GameDataReader: marks in the log the moment the scene entry's LAwake pass reaches the game's
// data, so that a start can be followed line by line.
#pragma once
#include "game/framework/LBehaviour.h"

namespace brimble {

class GameDataReader : public Extends<GameDataReader, LBehaviour> {
 public:
  void LAwake() override;  // the base step, then the log line "data"
};

}  // namespace brimble
