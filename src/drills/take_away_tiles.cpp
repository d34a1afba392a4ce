#include "drills/take_away_tiles.h"

#include "drawing/tiles.h"
#include "drills/subtraction_state.h"
#include "shell/timing.h"

namespace tile9 {

SlidePlan PlanSlide(int a, int b) {
  const float t = TileSize;
  const float r = TileRowRight;
  // One pixel of margin keeps the outline of the nearest staying tile, when one stays.
  const float g = a == b ? 0 : 1;
  SlidePlan p;
  switch (ClassifyProblem(a, b)) {
    case ProblemClass::NothingTaken:
      break;
    case ProblemClass::KeepTheCan:
      p = {15, r - b * t + 1, r + 15 * t, 0, b - 1, 1, false};
      break;
    case ProblemClass::BreakTheCan:
      p = {16, r - b * t + 1, r + 15 * t, 0, b - 1, 1, false};
      break;
    case ProblemClass::WithinFive:
      p = {16, r - b * t + g, r + 15 * t, 0, b - 1, 1, false};
      break;
    case ProblemClass::TakeTheCan:
      p = {14, r - t * (a - b) - g, r - 15 * t, a - b, a - 1, -1, true};
      break;
  }
  return p;
}

void TakeAwayTiles() {
  const int a = Minuend;
  const int b = Subtrahend;
  // Single tiles must go from a can: show its five tiles (a no-op for rows without a can).
  if (b < 5 && a - 5 < b) DrawTileRow(a, false);
  const SlidePlan plan = PlanSlide(a, b);
  float d = 0;
  for (int frame = 0; frame < plan.frames; ++frame) {
    EraseStrip(plan.stripFrom, plan.stripTo);
    for (int j = plan.firstTile; j <= plan.lastTile; ++j) DrawTile(j, plan.direction * d);
    if (plan.withCan) DrawCanOfFive(a, plan.direction * d);
    d += TileSize;
    Delay(0.5f);
  }
}

}  // namespace tile9
