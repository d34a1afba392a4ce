#include "fallgame/fall_state.h"

namespace tile9 {

// The values SetUpNewGame sets have its values from the start too (below).
int16_t Hits;
int16_t PreviousBarLength = 100;
int16_t BarLength;
int16_t BarColumn;
int16_t FallStep;

int16_t WellCellSize;
int16_t ColumnZeroX;
int16_t LandingY;

void SetUpNewGame() {
  WellCellSize = 10;
  ColumnZeroX = 50;
  LandingY = 340;
  Hits = 0;
  FallStep = 0;
  BarLength = 0;
  BarColumn = 0;
}

namespace {
[[maybe_unused]] const bool g_setUp = (SetUpNewGame(), true);
}  // namespace

int FriendColumn() { return 4 * (4 - BarLength); }

int ColumnX(int c) { return ColumnZeroX + WellCellSize * c; }

}  // namespace tile9
