// The tile box every row of tiles is drawn with, and the tile row of the subtraction drills:
// single tiles, the can of five, and the black strip the take-away animation erases. Tiles are
// numbered from the right: tile i lies between x = TileRowRight - TileSize * (i + 1) and
// TileRowRight - TileSize * i, y = TileRowTop to TileRowTop + TileSize; neighbours share their
// boundary column.
#pragma once

#include <cstdint>

namespace tile9 {

// Row geometry, set by a drill at its start (27, 350, 120).
extern int16_t TileSize;
extern int16_t TileRowRight;
extern int16_t TileRowTop;

// A tile, a can or any other block of tiles with corners (x1, y1) and (x2, y2): a filled box in
// colour 9 (light blue), then its outline in colour 7 (white) on the same corners.
void DrawTileBox(float x1, float y1, float x2, float y2);

// Tile i shifted dx pixels to the right: filled box in colour 9, outline in colour 7.
void DrawTile(int i, float dx);

// The can of a row of n tiles (its leftmost five, tiles n - 5 to n - 1) as one block shifted dx.
void DrawCanOfFive(int n, float dx);

// Tiles 0 to n - 1 from the right; withCan draws each run of five over as one block as soon as
// its leftmost tile is down, so a row of 6 to 9 ends with the can on the left. Drawing without
// the can over a row with it brings the separating lines back.
void DrawTileRow(int n, bool withCan);

// Blackens the row's height from x1 to x2 (clipped).
void EraseStrip(float x1, float x2);

}  // namespace tile9
