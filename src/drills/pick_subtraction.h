// The question rules of the five subtraction drills.
#pragma once

#include "drills/drills.h"

namespace tile9 {

enum class PickOutcome { GoOn, Restart };

// Draws Minuend and Subtrahend for `kind` from the (freshly reseeded) random generator,
// updating PreviousMinuend with every minuend drawn. GoOn: the problem stands. Restart: the
// question must start again from its top (clear, redraw, reseed). A minuend equal to the one
// drawn just before, or a pair the kind does not ask, restarts; a minuend the kind does not
// use is drawn again at once.
PickOutcome PickSubtraction(SubtractionDrillKind kind);

// "UpTo9", "NineMinusTwo", ...
const char* SubtractionDrillKindName(SubtractionDrillKind kind);

}  // namespace tile9
