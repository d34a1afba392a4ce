// The problems of the race game: a subtraction of numbers up to 9 for each side.
#pragma once

#include <cstdint>

namespace tile9 {

// Reseeds from the clock's seconds and draws a minuend 0-9 until it differs from
// `previousMinuend` (reseeding before every draw), stores it there, then draws the subtrahend
// without reseeding until it is not larger than the minuend.
void MakeProblem(int16_t& minuend, int16_t& subtrahend, int16_t& previousMinuend);

// MakeProblem over ChildMinuend, ChildSubtrahend and PrevChildMinuend.
void MakeChildProblem();
// MakeProblem over ComputerMinuend, ComputerSubtrahend and PrevComputerMinuend.
void MakeComputerProblem();

}  // namespace tile9
