#include "drawing/problem_digits.h"

#include "drawing/digit_glyphs.h"

namespace tile9 {

namespace {

// Every digit's origin is on one line, at one scale and in one colour (red).
void DrawAt(float x, int digit) { DrawDigit(digit, x, 250, 2, 2); }

}  // namespace

void DrawFirstDigit(int digit) { DrawAt(100, digit); }
void DrawSecondDigit(int digit) { DrawAt(300, digit); }
void DrawAnswerDigit(int digit) { DrawAt(500, digit); }

}  // namespace tile9
