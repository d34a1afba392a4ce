// The row of five tiles of the complement-of-five exercises and its slide. Tile q (q = 0 the
// rightmost, 4 the leftmost) spans x ComplementRowX - (q + 3) * ComplementTileSize to
// ComplementRowX - (q + 2) * ComplementTileSize and y ComplementRowTop to ComplementRowTop +
// ComplementTileSize: with the exercises' geometry, x 250 - 50q to 300 - 50q, y 120 to 170.
#pragma once

namespace tile9 {

// The five tiles, rightmost first.
void DrawFiveTileRow();

// The rightmost SlideCount tiles move right one tile side at a time, in five frames half a
// second apart: each frame blackens the row from one pixel right of the staying tiles (which
// keeps their right outline) to beyond the screen's edge, then draws the moving tiles shifted by
// 0, 1, ... 4 tile sides. Does nothing when SlideCount is 0.
void SlideAwayTiles();

}  // namespace tile9
