/*
 * Draws by rejection until a nonzero number differs from the draw before it.
 */
#include "complement/pick_complement.h"

#include <cmath>
#include <cstdint>

#include "complement/complement_state.h"
#include "kit/exercise_kit.h"
#include "platform/pc98.h"

namespace tile9 {

void PickComplementNumber() {
  ReseedFromClock();
  for (;;) {
    const auto n = static_cast<int16_t>(std::floor(pc98::Rnd() * 5));
    if (n == PreviousSlideCount) continue;
    // Stored before the zero test: after 3, the draws 0, 3 give 3 again.
    PreviousSlideCount = n;
    if (n == 0) continue;
    SlideCount = n;
    return;
  }
}

}  // namespace tile9
