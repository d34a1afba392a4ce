/*
 * Defines the problem variables that the drill's parts share.
 */
#include "drills/subtraction_state.h"

namespace tile9 {

int16_t Minuend = 0;
int16_t Subtrahend = 0;
int16_t PreviousMinuend = 100;

}  // namespace tile9
