// HOSUU5A: the complement-of-five exercises, not built yet: each returns at once.
#include "complement/complement.h"

namespace tile9 {

void ComplementWithTiles() {}    // not built yet
void ComplementWithNumbers() {}  // not built yet

}  // namespace tile9
