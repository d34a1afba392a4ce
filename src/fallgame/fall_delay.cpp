#include "fallgame/fall_delay.h"

#include "fallgame/fallgame.h"

namespace tile9 {

// Its start value is ResetFallingTileGame's, from the start on and at every program start.
int32_t FallDelay;

void ResetFallingTileGame() { FallDelay = 0; }

namespace {
[[maybe_unused]] const bool g_reset = (ResetFallingTileGame(), true);
}  // namespace

}  // namespace tile9
