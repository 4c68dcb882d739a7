// GameController: the global play state. `gaming` is true while a level is in play; triggers and
// HUD buttons ignore the player while it is false. `leveltimer` counts the current level's play
// time.
#pragma once
#include "game/framework/GoController.h"

namespace brimble {

class GameController : public Extends<GameController, GoController> {
 public:
  static inline bool gaming = false;   // a level is in play
  static inline float leveltimer = 0;  // seconds of game time the current level has been played
  static inline bool godmode = false;  // hidden test mode: rewarded videos count as watched at once

  void Update() override;  // advances leveltimer while gaming
};

}  // namespace brimble
