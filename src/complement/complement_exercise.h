// The frame both complement-of-five exercises run in: the start, the question top, the answer
// with its fanfare and pause, and the leaving on ESC. The exercises differ only in their prompt
// and in how a question is asked.
#pragma once

#include "i18n/placed_text.h"

namespace tile9 {

struct ComplementQuestion {
  // The exercise's own prompt in its text cell.
  i18n::PlacedText prompt;
  // Shows the question for the SlideCount just drawn and waits until it is answered (true) or
  // ESC leaves the exercise (false).
  bool (*ask)();
};

// Selects screen mode 2, sets up the row geometry, arms f·1/f·6, loads the digits and measures
// the timing; then asks questions until ESC. A question: speed keys on, clear, the title, the
// ESC note and the prompt, PickComplementNumber, `ask`, then the friend's digit, the fanfare
// and PraiseAndWait.
void RunComplementExercise(const ComplementQuestion& question);

// The digit a question shows, 5 - SlideCount, in its cell at (100, 250).
void DrawQuestionDigit();

}  // namespace tile9
