// The falling-tile game's state and the geometry of its well (module TOMO), shared by the board,
// the key procedures and the turn loop.
#pragma once

#include <cstdint>

namespace tile9 {

// Right landings in this game, 0 to 16.
extern int16_t Hits;
// The last value drawn for BarLength, draws of 0 included; 100 at game start.
extern int16_t PreviousBarLength;
// Tiles in the falling bar, 1 to 4 (0 before the first bar of a game).
extern int16_t BarLength;
// The falling bar's column, -1 to 13.
extern int16_t BarColumn;
// Fall steps made by the current bar, 0 to kLandedStep.
extern int16_t FallStep;

// Side of a tile and width of a column (10), x of column 0's left edge (50), and the landing
// line (340): the top of every base stack and the bottom of a landed bar.
extern int16_t WellCellSize;
extern int16_t ColumnZeroX;
extern int16_t LandingY;

// A new game's geometry and counts: the well's 10, 50, 340; no hit, no step, no bar yet.
void SetUpNewGame();

// The bar lands at its 35th step, in every column.
constexpr int kLandedStep = 35;
// The outermost columns a bar can be steered to: one beyond the stacks on either side.
constexpr int kLeftmostColumn = -1;
constexpr int kRightmostColumn = 13;

// The column of the base stack of 5 - BarLength tiles: 4 -> 0, 3 -> 4, 2 -> 8, 1 -> 12.
int FriendColumn();

// x of the left edge of column c (its right edge is ColumnX(c + 1)).
int ColumnX(int c);

}  // namespace tile9
