// SETSUMEI: the explanation pages, not built yet: they return at once.
#include "shell/exercises.h"

namespace tile9 {

void ShowExplanationPages() {}  // not built yet

}  // namespace tile9
