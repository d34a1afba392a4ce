#include "fallgame/landing.h"

#include "fallgame/fall_state.h"
#include "kit/timing.h"
#include "platform/pc98.h"

namespace tile9 {

namespace {

void MissCross(int colour) {
  pc98::Line(70, 100, 180, 200, colour);
  pc98::Line(180, 100, 70, 200, colour);
}

}  // namespace

void ShowHit() {
  ++Hits;
  for (const int radius : {6, 7, 8}) pc98::Circle(610, 380 - 20 * Hits, radius, 4);
  DoubleBeepPause();
}

void ShowMiss() {
  MissCross(12);
  pc98::Sound(98, 7);
}

void EraseMissCross() { MissCross(0); }

void EraseLandedBar(bool hit) {
  const int bottom = hit ? LandingY - 1 : LandingY;
  pc98::FilledBox(ColumnX(BarColumn), bottom, ColumnX(BarColumn + 1),
                  LandingY - 15 * WellCellSize, 0);
}

}  // namespace tile9
