#include "drills/take_away_tiles.h"

#include "drawing/tiles.h"
#include "drills/subtraction_state.h"
#include "kit/timing.h"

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
      p = {.frames = 15, .stripFrom = r - b * t + 1, .stripTo = r + 15 * t,
           .firstTile = 0, .lastTile = b - 1, .direction = 1, .withCan = false};
      break;
    case ProblemClass::BreakTheCan:
      p = {.frames = 16, .stripFrom = r - b * t + 1, .stripTo = r + 15 * t,
           .firstTile = 0, .lastTile = b - 1, .direction = 1, .withCan = false};
      break;
    case ProblemClass::WithinFive:
      p = {.frames = 16, .stripFrom = r - b * t + g, .stripTo = r + 15 * t,
           .firstTile = 0, .lastTile = b - 1, .direction = 1, .withCan = false};
      break;
    case ProblemClass::TakeTheCan:
      p = {.frames = 14, .stripFrom = r - t * (a - b) - g, .stripTo = r - 15 * t,
           .firstTile = a - b, .lastTile = a - 1, .direction = -1, .withCan = true};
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
