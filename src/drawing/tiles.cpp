/*
 * Turns tile numbers into x ranges, using three shared geometry variables, and paints them as
 * boxes. Later blocks cover earlier ones, so the drawing order decides what shows.
 */
#include "drawing/tiles.h"

#include "platform/pc98.h"

namespace tile9 {

int16_t TileSize = 27;
int16_t TileRowRight = 350;
int16_t TileRowTop = 120;

namespace {

constexpr int kTileColour = 9;
constexpr int kOutlineColour = 7;

// A block of the row from x1 to x2.
void DrawBlock(float x1, float x2) { DrawTileBox(x1, TileRowTop, x2, TileRowTop + TileSize); }

}  // namespace

void DrawTileBox(float x1, float y1, float x2, float y2) {
  pc98::FilledBox(x1, y1, x2, y2, kTileColour);
  pc98::Box(x1, y1, x2, y2, kOutlineColour);
}

void DrawTile(int i, float dx) {
  // With size 27 and right edge 350, tile 2 spans x 296 to 269.
  DrawBlock(TileRowRight - TileSize * i + dx, TileRowRight - TileSize * (i + 1) + dx);
}

void DrawCanOfFive(int n, float dx) {
  DrawBlock(TileRowRight - TileSize * (n - 5) + dx, TileRowRight - TileSize * n + dx);
}

void DrawTileRow(int n, bool withCan) {
  for (int i = 0; i < n; ++i) {
    DrawTile(i, 0);
    if (withCan && i > 4) {
      // At i = 6 this covers tiles 2 to 6, x 296 to 161, and leaves tile 1 loose.
      DrawBlock(TileRowRight - TileSize * (i - 4), TileRowRight - TileSize * (i + 1));
    }
  }
}

void EraseStrip(float x1, float x2) {
  pc98::FilledBox(x1, TileRowTop, x2, TileRowTop + TileSize, 0);
}

}  // namespace tile9
