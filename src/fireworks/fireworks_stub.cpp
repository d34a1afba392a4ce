// HANABI: the fireworks, not built yet: each returns at once.
#include "fireworks/fireworks.h"

namespace tile9 {

void PlayFireworks() {}   // not built yet
void PlayFireworks2() {}  // not built yet

}  // namespace tile9
