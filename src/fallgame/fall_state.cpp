#include "fallgame/fall_state.h"

namespace tile9 {

int16_t Hits = 0;
int16_t PreviousBarLength = 100;
int16_t BarLength = 0;
int16_t BarColumn = 0;
int16_t FallStep = 0;

int16_t WellCellSize = 10;
int16_t ColumnZeroX = 50;
int16_t LandingY = 340;

int FriendColumn() { return 4 * (4 - BarLength); }

int ColumnX(int c) { return ColumnZeroX + WellCellSize * c; }

}  // namespace tile9
