// The race game's board as it must look, painted pixel by pixel from its layout (independent of
// the game's drawing code): blue background, two tracks of 40 red-outlined cells of 15 pixels
// from x 10 (the computer's at y 78-93, the child's at y 181-196), cyan goal cells at x 610-625,
// black problem areas, light green bars from the start cell on.
#pragma once

#include <algorithm>

#include "drawing_frames.h"

namespace tile9test {

constexpr int kComputerTrackTop = 78;
constexpr int kChildTrackTop = 181;

inline int CellLeft(int cell) { return 10 + 15 * cell; }

// The board with the first `computerCells` and `childCells` cells of each track painted (the
// start cell is painted from the opening on) and both problem areas empty.
inline Frame RaceBoard(int computerCells, int childCells) {
  Frame f;
  f.Fill(0, 0, 639, 399, 1);
  f.Fill(160, 115, 300, 155, 0);
  f.Fill(60, 230, 600, 380, 0);
  for (int top : {kComputerTrackTop, kChildTrackTop}) {
    f.Fill(610, top, 625, top + 15, 5);
    const int cells = std::max(1, top == kComputerTrackTop ? computerCells : childCells);
    f.Fill(10, top, CellLeft(cells), top + 15, 12);
    for (int i = 0; i < 40; ++i) f.Outline(CellLeft(i), top, CellLeft(i + 1), top + 15, 2);
  }
  return f;
}

}  // namespace tile9test
