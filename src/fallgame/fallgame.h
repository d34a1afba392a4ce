// The friend-finding falling-tile game's entry (module TOMO).
#pragma once

namespace tile9 {

void FallingTileGame();

// The right landings that win a game: the fireworks follow the sixteenth.
constexpr int kWinningHits = 16;

// Sets the game's value that lives for the whole run of the program, the falling speed, to its
// start value.
void ResetFallingTileGame();

}  // namespace tile9
