// HANABI2: the second firework show, a burst around (350, 180) drawn over the current picture,
// both sets in colours 1 to 6, the second set's sparks solid discs with one ring. The wipe's
// three circles leave a thin ring in colour 6 around each disc whose r/30 circle lies inside
// its r/20 one.
#include "fireworks/burst.h"
#include "fireworks/fireworks.h"

namespace tile9 {

void PlayFireworks2() { PlayBurst({350, 180}, 0, 0, 2); }

}  // namespace tile9
