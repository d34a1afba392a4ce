// Expected pictures of the falling-tile game's board, painted pixel by pixel from its geometry:
// the regions, the base stacks, a bar at a fall step.
#pragma once

#include "drawing_frames.h"

namespace tile9test {

// x of the left edge of well column c (its right edge is ColumnLeft(c + 1)).
constexpr int ColumnLeft(int c) { return 50 + 10 * c; }

// A tile of the well: light blue, white outline.
inline void WellTile(Frame& f, int column, int top) {
  f.Fill(ColumnLeft(column), top, ColumnLeft(column + 1), top + 10, 9);
  f.Outline(ColumnLeft(column), top, ColumnLeft(column + 1), top + 10, 7);
}

// The stacks of 1, 2, 3, 4 tiles in columns 0, 4, 8, 12, hanging from y 340.
inline void BaseStacks(Frame& f) {
  for (int k = 0; k < 4; ++k) {
    for (int i = 0; i <= k; ++i) WellTile(f, 4 * k, 340 + 10 * i);
  }
}

// The board as the game draws it at its start.
inline Frame Board() {
  Frame f;
  f.Fill(0, 0, 639, 399, 2);
  f.Fill(30, 0, 210, 390, 0);
  f.Fill(430, 10, 480, 40, 0);
  f.Fill(280, 100, 400, 250, 7);
  f.Fill(600, 50, 620, 370, 7);
  BaseStacks(f);
  return f;
}

// A bar of `length` tiles in `column` at fall step `step`: its bottom edge at y 10 step - 10.
inline void Bar(Frame& f, int length, int column, int step) {
  for (int i = 0; i < length; ++i) WellTile(f, column, 10 * step - 20 - 10 * i);
}

}  // namespace tile9test
