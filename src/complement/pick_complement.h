// The question draw of the complement-of-five exercises.
#pragma once

namespace tile9 {

// Reseeds the random generator from the clock's seconds, then draws floor(R * 5) until a number
// comes that is neither the one drawn just before (PreviousSlideCount) nor 0, and makes it
// SlideCount. Every number drawn that differs from the one before becomes PreviousSlideCount, a
// 0 included, so after a 0 the previous question's number may come again.
void PickComplementNumber();

}  // namespace tile9
