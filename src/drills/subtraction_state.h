// The subtraction drills' problem state (module HIKI9), shared by the question rule, the
// take-away animation and the drill flow.
#pragma once

#include <cstdint>

namespace tile9 {

// The number subtracted from, 1 to 9.
extern int16_t Minuend;
// The number taken away, 0 to Minuend.
extern int16_t Subtrahend;
// The minuend drawn last (also a rejected one); 100 at drill start, so any first minuend goes.
extern int16_t PreviousMinuend;

}  // namespace tile9
