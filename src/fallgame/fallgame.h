// The friend-finding falling-tile game's entry (module TOMO).
#pragma once

namespace tile9 {

void FallingTileGame();

// Sets the game's value that lives for the whole run of the program, the falling speed, to its
// start value.
void ResetFallingTileGame();

}  // namespace tile9
