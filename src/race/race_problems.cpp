/*
 * Draws both runners' subtraction problems by rejection, so that an answer is never negative and a
 * side's minuend differs from its previous one.
 */
#include "race/race_problems.h"

#include <cmath>

#include "kit/exercise_kit.h"
#include "platform/pc98.h"
#include "race/race_state.h"

namespace tile9 {

namespace {
int16_t RandomDigit() { return static_cast<int16_t>(std::floor(pc98::Rnd() * 10)); }
}  // namespace

void MakeProblem(int16_t& minuend, int16_t& subtrahend, int16_t& previousMinuend) {
  do {
    ReseedFromClock();
    minuend = RandomDigit();
  } while (minuend == previousMinuend);
  previousMinuend = minuend;
  // With minuend 7 the digits 8 and 9 are drawn again; with 0 just 0 passes.
  do {
    subtrahend = RandomDigit();
  } while (subtrahend > minuend);
}

void MakeChildProblem() { MakeProblem(ChildMinuend, ChildSubtrahend, PrevChildMinuend); }

void MakeComputerProblem() {
  MakeProblem(ComputerMinuend, ComputerSubtrahend, PrevComputerMinuend);
}

}  // namespace tile9
