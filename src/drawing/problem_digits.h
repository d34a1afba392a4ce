// The large digits of a problem as the drills, the complement exercises and the race show
// them: red (colour 2) at scale 2, their origins on the line y 250, the first number's at
// x 100, the second's at x 300 and the answer's at x 500 (the signs of marks.h stand between
// them). The digits' glyph table must be loaded (digit_glyphs.h).
#pragma once

namespace tile9 {

void DrawFirstDigit(int digit);
void DrawSecondDigit(int digit);
void DrawAnswerDigit(int digit);

}  // namespace tile9
