// TOMO: the falling-tile game, not built yet: it returns at once.
#include "fallgame/fallgame.h"

namespace tile9 {

void FallingTileGame() {}  // not built yet

}  // namespace tile9
