// SETSUMEI: the explanation pages, not built yet: they return at once.
#include "explain/explain.h"

namespace tile9 {

void ShowExplanationPages() {}  // not built yet

}  // namespace tile9
