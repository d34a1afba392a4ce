// HANABI: the first firework show, a burst around (150, 200) in six passes of rising colours.
#include "fireworks/fireworks.h"

#include "fireworks/burst.h"
#include "platform/pc98.h"

namespace tile9 {

void PlayFireworks() {
  constexpr BurstCentre kCentre{150, 200};
  pc98::Screen(pc98::kScreenPlain2);
  pc98::Cls();
  float firstColour = 3, secondColour = 8;
  for (float passes = 0; passes < 6; ++passes) {
    ++firstColour;
    ++secondColour;
    SweepDirections(kCentre, DirectionSet::First, static_cast<int>(firstColour), 3);
    SweepDirections(kCentre, DirectionSet::Second, static_cast<int>(secondColour), 3);
  }
  WipeBurst(kCentre);
}

}  // namespace tile9
