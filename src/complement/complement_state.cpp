/*
 * RunComplementExercise sets these values again at every start, except SlideCount.
 */
#include "complement/complement_state.h"

namespace tile9 {

int16_t SlideCount = 0;
int16_t PreviousSlideCount = 100;
int16_t ComplementRowX = 400;
int16_t ComplementRowTop = 120;
int16_t ComplementTileSize = 50;

}  // namespace tile9
