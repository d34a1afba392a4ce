#include "complement/five_tile_row.h"

#include "complement/complement_state.h"
#include "drawing/tiles.h"
#include "kit/timing.h"
#include "platform/pc98.h"

namespace tile9 {

namespace {

constexpr int kSlideFrames = 5;
constexpr float kFramePause = 0.5f;
// Where the erased strip ends: past the screen's right edge, whatever has moved there.
constexpr float kBeyondRightEdge = 1000;

// The right edge of the row: 300.
float RowRight() { return ComplementRowX - 2 * ComplementTileSize; }

// Tile q shifted dx pixels to the right.
void DrawRowTile(int q, float dx) {
  DrawTileBox(RowRight() - ComplementTileSize * q + dx, ComplementRowTop,
              RowRight() - ComplementTileSize * (q + 1) + dx,
              ComplementRowTop + ComplementTileSize);
}

}  // namespace

void DrawFiveTileRow() {
  for (int q = 0; q < kComplementRowTiles; ++q) DrawRowTile(q, 0);
}

void SlideAwayTiles() {
  const int n = SlideCount;
  if (n == 0) return;
  const float eraseFrom = RowRight() - ComplementTileSize * n + 1;
  for (int frame = 0; frame < kSlideFrames; ++frame) {
    const float p = static_cast<float>(frame * ComplementTileSize);
    pc98::FilledBox(eraseFrom, ComplementRowTop, kBeyondRightEdge,
                    ComplementRowTop + ComplementTileSize, 0);
    for (int q = 0; q < n; ++q) DrawRowTile(q, p);
    Delay(kFramePause);
  }
}

}  // namespace tile9
