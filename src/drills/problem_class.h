// What the tiles of a subtraction A - B have to do (0 <= B <= A <= 9, A >= 1).
#pragma once

namespace tile9 {

enum class ProblemClass {
  NothingTaken,  // B = 0
  WithinFive,    // A <= 5: the B rightmost tiles go
  KeepTheCan,    // A - B >= 5: only loose tiles go, the can stays
  TakeTheCan,    // B >= 5: the can goes with B - 5 loose tiles
  BreakTheCan,   // otherwise: the can is opened, then B single tiles go
};

// The first class whose condition holds, in the order above.
ProblemClass ClassifyProblem(int minuend, int subtrahend);

const char* ProblemClassName(ProblemClass c);

}  // namespace tile9
