/*
 * Draws the fixed signs of a problem, and closes a question with a ring, beeps and a pause.
 */
#include "drawing/marks.h"

#include "kit/timing.h"
#include "platform/pc98.h"

namespace tile9 {

namespace {
constexpr int kSignColour = 2;
constexpr int kRingColour = 4;
}  // namespace

void MinusSign() { pc98::FilledBox(215, 295, 265, 297, kSignColour); }

void EqualsSign() {
  pc98::FilledBox(410, 285, 460, 287, kSignColour);
  pc98::FilledBox(410, 305, 460, 307, kSignColour);
}

void PraiseAndWait() {
  for (int radius = 86; radius <= 106; ++radius) pc98::Circle(450, 110, radius, kRingColour);
  DoubleBeepPause();
  // Read after the beeps, so the wait uses the setting as it stands then.
  Delay(QuestionInterval());
}

}  // namespace tile9
