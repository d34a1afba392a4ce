#include "fallgame/board.h"

#include "fallgame/fall_keys.h"
#include "fallgame/fall_state.h"
#include "fallgame/game_texts.h"
#include "platform/pc98.h"

namespace tile9 {

namespace {

struct Region {
  int x1, y1, x2, y2, colour;
};

// Filled in this order; the background reaches past the screen's right edge and is clipped.
constexpr Region kRegions[] = {
    {0, 0, 650, 400, 2},       // background, red
    {30, 0, 210, 390, 0},      // the well
    {430, 10, 480, 40, 0},     // behind the speed value
    {280, 100, 400, 250, 7},   // the digit panel
    {600, 50, 620, 370, 7},    // the score bar
};

struct BaseStack {
  int column, tiles;
};

constexpr BaseStack kBaseStacks[] = {{0, 1}, {4, 2}, {8, 3}, {12, 4}};

// A tile of the well: light blue with a white outline.
void WellTile(float x1, float y1, float x2, float y2) {
  pc98::FilledBox(x1, y1, x2, y2, 9);
  pc98::Box(x1, y1, x2, y2, 7);
}

}  // namespace

void DrawGameBoard() {
  for (const Region& r : kRegions) pc98::FilledBox(r.x1, r.y1, r.x2, r.y2, r.colour);
  DrawBaseStacks();
  PrintAt(kSpeedLabel);
  // The speed FallDelay keeps from game to game: 5 in a run's first game.
  pc98::Locate(kFallSpeedRow, kFallSpeedCol);
  pc98::PrintNumber(FallSpeedShown(), true);
  PrintAt(kSpeedKeys);
  PrintAt(kTitle);
}

void DrawBaseStacks() {
  for (const BaseStack& stack : kBaseStacks) {
    for (int i = 0; i < stack.tiles; ++i) {
      WellTile(ColumnX(stack.column), LandingY + WellCellSize * i, ColumnX(stack.column + 1),
               LandingY + WellCellSize * (i + 1));
    }
  }
}

bool DropBarStep() {
  ++FallStep;
  const int s = FallStep;
  for (int i = 0; i < BarLength; ++i) {
    const int c = BarColumn;
    const int top = WellCellSize * (s - 2 - i);
    WellTile(ColumnX(c), top + WellCellSize, ColumnX(c + 1), top);
    // Black out 25 cells of the well above the tile, across every column a bar can stand in:
    // the bar's last position goes, whatever its column, and so does the tile's top edge.
    pc98::FilledBox(ColumnX(kLeftmostColumn), top, ColumnX(kRightmostColumn + 1),
                    top - 25 * WellCellSize, 0);
    // The next tile's outline gives a lower tile its top edge back; the top tile needs a line.
    if (i == BarLength - 1) pc98::Line(ColumnX(c), top, ColumnX(c + 1), top, 7);
    if (pc98::InKey() == pc98::kKeyEsc) return true;
  }
  return false;
}

}  // namespace tile9
