// The reward fireworks the games play after a win (module HANABI).
#pragma once

namespace tile9 {

// Selects screen mode 2, clears the screen, plays the show and leaves the screen black.
void PlayFireworks();
// A second show drawn over the current picture (callers run it after PlayFireworks).
void PlayFireworks2();

}  // namespace tile9
