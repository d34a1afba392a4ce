// The take-away animation: the subtrahend's tiles slide out of the row.
#pragma once

#include "drills/problem_class.h"

namespace tile9 {

// How one class of problem slides: `frames` frames, each erasing the strip stripFrom-stripTo,
// drawing tiles firstTile to lastTile shifted by d * direction (the can over them when
// withCan), then adding TileSize to d and waiting half a second. d starts at 0.
struct SlidePlan {
  int frames = 0;
  float stripFrom = 0, stripTo = 0;
  int firstTile = 0, lastTile = -1;
  int direction = 1;
  bool withCan = false;
};

// The plan for minuend a and subtrahend b with the current tile geometry.
SlidePlan PlanSlide(int a, int b);

// Shows Minuend - Subtrahend on the row drawn with its can: opens the can where single tiles
// must go, then slides the taken tiles out; returns after the last frame's half second.
void TakeAwayTiles();

}  // namespace tile9
