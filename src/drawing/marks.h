// The red signs between the large digits and the green praise ring that ends every question.
#pragma once

namespace tile9 {

// Red bar from (215, 295) to (265, 297), between the first and the second digit.
void MinusSign();

// Two red bars, (410, 285)-(460, 287) and (410, 305)-(460, 307), before the answer digit.
void EqualsSign();

// Draws the ring (21 green circles around (450, 110), radii 86 to 106) over the screen, plays
// the beep fanfare, then waits the question interval SpeedOffset + 5 seconds as read now.
void PraiseAndWait();

}  // namespace tile9
