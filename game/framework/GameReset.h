// The game's one reset: every process-wide value of the game's classes back to what a fresh start
// of the program has. Engine::Reset runs it (after the scene's destroy steps and the systems), the
// program runs it before it starts the game, and the test fixtures get it through Engine::Reset.
#pragma once

namespace brimble {

// Puts every static of the game back to its process-start value. A new static belongs here.
void ResetGameState();

}  // namespace brimble
