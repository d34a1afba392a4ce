// What a landing shows: a green mark on the score bar and the fanfare for a right one, a cross
// over the well and a low tone for a wrong one; and the clearing-up before the next bar.
#pragma once

namespace tile9 {

// Hits + 1, its mark (three green circles at (610, 380 - 20 Hits)), the four-beep fanfare.
void ShowHit();

// A light green cross over the upper part of the well and a 98 Hz tone.
void ShowMiss();

// The cross drawn again in black.
void EraseMissCross();

// Blackens the landed bar's column from y 190 down to the landing line: to y 339 after a right
// landing, which keeps the completed stack's top edge, to y 340 after a wrong one.
void EraseLandedBar(bool hit);

}  // namespace tile9
