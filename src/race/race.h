// The calculation race game's entry (module ISOGE).
#pragma once

namespace tile9 {

// Races the child against the computer's 4-second tick, game after game, until the user picks
// abort in the end box. The tick is off when it returns, also when the program ends inside.
void RunRaceGame();

// Sets the game state that lives for the whole run of the program to its start values.
void ResetRaceGame();

}  // namespace tile9
