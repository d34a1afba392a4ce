#include "fireworks/burst.h"

#include <cassert>
#include <cmath>
#include <span>

#include "platform/pc98.h"

namespace tile9 {

namespace {

enum class DirectionSet { First, Second };

constexpr float kFirstDirections[] = {0, 45, 90, 135, 180, 225, 270, 315, 360};
constexpr float kSecondDirections[] = {20, 65, 110, 155, 200, 245, 290, 335};
constexpr float kDistances[] = {10, 40, 70, 100, 130};
constexpr float kSpokeLength = 30;

// Counting steps after every drawing: a show's six passes are drawn with about 3,000 drawings,
// so at four steps each (the drawing's own and three more) a show lasts about three seconds on
// the virtual machine's 4,000 steps a second, and every pass stays up long enough to be seen.
constexpr int kPaceSteps = 3;

void Pace() { pc98::CountSteps(kPaceSteps); }

std::span<const float> Directions(DirectionSet set) {
  return set == DirectionSet::First ? std::span<const float>(kFirstDirections)
                                    : std::span<const float>(kSecondDirections);
}

// A point at distance r from the centre in direction t (radians, counter-clockwise, 0 right).
float PointX(BurstCentre c, float r, float t) { return r * std::cos(t) + c.x; }
float PointY(BurstCentre c, float r, float t) { return c.y - r * std::sin(t); }

void Spoke(BurstCentre c, float t, int colour) {
  pc98::Line(c.x, c.y, PointX(c, kSpokeLength, t), PointY(c, kSpokeLength, t), colour);
  Pace();
}

void Spark(BurstCentre c, float r, float t, int colour, int circles) {
  const float x = PointX(c, r, t), y = PointY(c, r, t);
  const float divisors[] = {10, 20, 30};
  for (int i = 0; i < circles; ++i) {
    pc98::Circle(x, y, r / divisors[i], colour);
    Pace();
  }
  pc98::Paint(x, y, colour, colour);
  Pace();
}

void SweepDirections(BurstCentre centre, DirectionSet set, int colour, int circles) {
  assert((circles == 2 || circles == 3) && "a spark has two or three circles");
  for (const float r : kDistances) {
    for (const float degrees : Directions(set)) {
      const float t = degrees * 3.14159f / 180;
      Spoke(centre, t, colour);
      Spark(centre, r, t, colour, circles);
    }
  }
}

}  // namespace

void PlayBurst(BurstCentre centre, float firstColour, float secondColour, int secondCircles) {
  for (float passes = 0; passes < 6; ++passes) {
    ++firstColour;
    ++secondColour;
    SweepDirections(centre, DirectionSet::First, static_cast<int>(firstColour), 3);
    SweepDirections(centre, DirectionSet::Second, static_cast<int>(secondColour), secondCircles);
  }
  SweepDirections(centre, DirectionSet::First, 0, 3);
  SweepDirections(centre, DirectionSet::Second, 0, 3);
}

}  // namespace tile9
