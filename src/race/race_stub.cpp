// ISOGE: the race game, not built yet: it returns at once.
#include "race/race.h"

namespace tile9 {

void RunRaceGame() {}  // not built yet

}  // namespace tile9
