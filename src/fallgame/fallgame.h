// The friend-finding falling-tile game's entry (module TOMO).
#pragma once

namespace tile9 {

void FallingTileGame();

}  // namespace tile9
