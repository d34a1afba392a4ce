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

void SetUpNewGame() {
  WellCellSize = 10;
  ColumnZeroX = 50;
  LandingY = 340;
  Hits = 0;
  FallStep = 0;
  BarLength = 0;
  BarColumn = 0;
}

int FriendColumn() { return 4 * (4 - BarLength); }

int ColumnX(int c) { return ColumnZeroX + WellCellSize * c; }

}  // namespace tile9
