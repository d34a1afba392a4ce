// HANABI2: the second firework show, a burst around (350, 180) drawn over the current picture,
// both sets in colours 1 to 6, the second set's sparks solid discs with one ring.
#include "fireworks/burst.h"
#include "fireworks/fireworks.h"

namespace tile9 {

void PlayFireworks2() {
  constexpr BurstCentre kCentre{350, 180};
  float firstColour = 0, secondColour = 0;
  for (float passes = 0; passes < 6; ++passes) {
    ++firstColour;
    ++secondColour;
    SweepDirections(kCentre, DirectionSet::First, static_cast<int>(firstColour), 3);
    SweepDirections(kCentre, DirectionSet::Second, static_cast<int>(secondColour), 2);
  }
  // The wipe's three circles leave a thin ring in the last colour around each second-set disc
  // whose r/30 circle lies inside its r/20 one.
  WipeBurst(kCentre);
}

}  // namespace tile9
