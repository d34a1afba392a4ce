// The calculation race game's entry (module ISOGE).
#pragma once

namespace tile9 {

void RunRaceGame();

}  // namespace tile9
