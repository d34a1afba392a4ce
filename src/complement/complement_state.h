// The complement-of-five exercises' state (module HOSUU5A), shared by the question draw, the row
// of five tiles and both exercises.
#pragma once

#include <cstdint>

namespace tile9 {

// How many tiles slide away, 1 to 4: the friend of the digit 5 - SlideCount shown first.
extern int16_t SlideCount;
// The number drawn last, a rejected 0 included; 100 at exercise start, so any first number goes.
extern int16_t PreviousSlideCount;
// The row's x reference: its right edge is ComplementRowX - 2 * ComplementTileSize.
extern int16_t ComplementRowX;
// The y of every tile's top edge.
extern int16_t ComplementRowTop;
// The side of a tile in pixels.
extern int16_t ComplementTileSize;

// The tiles in the row.
constexpr int kComplementRowTiles = 5;

}  // namespace tile9
