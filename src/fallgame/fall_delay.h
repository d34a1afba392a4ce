// The falling-tile game's falling speed, program-wide.
#pragma once

#include <cstdint>

namespace tile9 {

// Extra passes of the pause after each fall step; 0 when the program starts, kept from game
// to game, changed only by the game's speed keys.
extern int32_t FallDelay;

}  // namespace tile9
