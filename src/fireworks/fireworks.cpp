// HANABI: the first firework show, a burst around (150, 200) on a cleared screen, its first set
// in colours 4 to 9 and its second in 9 to 14.
#include "fireworks/fireworks.h"

#include "fireworks/burst.h"
#include "platform/pc98.h"

namespace tile9 {

void PlayFireworks() {
  pc98::Screen(pc98::kScreenPlain2);
  pc98::Cls();
  PlayBurst({150, 200}, 3, 8, 3);
}

}  // namespace tile9
