/*
 * Sorts a subtraction by a chain of tests in which each relies on the earlier ones having failed,
 * so their order matters: 8 - 0 would otherwise count as KeepTheCan.
 */
#include "drills/problem_class.h"

#include <cassert>

namespace tile9 {

ProblemClass ClassifyProblem(int minuend, int subtrahend) {
  assert(subtrahend >= 0 && subtrahend <= minuend && minuend >= 1 && minuend <= 9 &&
         "a drill problem has 0 <= subtrahend <= minuend, minuend 1 to 9");
  if (subtrahend == 0) return ProblemClass::NothingTaken;
  if (minuend <= 5) return ProblemClass::WithinFive;
  // 8 - 2 leaves 6 and stops here; 8 - 6 takes the can; 8 - 4 meets neither test and breaks it.
  if (minuend - subtrahend >= 5) return ProblemClass::KeepTheCan;
  if (subtrahend >= 5) return ProblemClass::TakeTheCan;
  return ProblemClass::BreakTheCan;
}

const char* ProblemClassName(ProblemClass c) {
  switch (c) {
    case ProblemClass::NothingTaken: return "NothingTaken";
    case ProblemClass::WithinFive: return "WithinFive";
    case ProblemClass::KeepTheCan: return "KeepTheCan";
    case ProblemClass::TakeTheCan: return "TakeTheCan";
    case ProblemClass::BreakTheCan: return "BreakTheCan";
  }
  return "?";
}

}  // namespace tile9
