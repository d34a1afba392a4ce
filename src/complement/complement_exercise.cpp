/*
 * Runs the question loop both exercises share. The number drawn into SlideCount drives each round:
 * `ask` shows the question and waits, and once it returns true the same SlideCount is drawn as the
 * answer. A false from `ask` is the loop's only exit.
 */
#include "complement/complement_exercise.h"

#include "complement/complement_state.h"
#include "complement/complement_texts.h"
#include "complement/pick_complement.h"
#include "drawing/digit_glyphs.h"
#include "drawing/marks.h"
#include "drawing/problem_digits.h"
#include "i18n/translate.h"
#include "kit/exercise_kit.h"
#include "kit/timing.h"
#include "platform/pc98.h"

namespace tile9 {

namespace {

void PrintText(const i18n::PlacedText& t) {
  pc98::Locate(t.row, t.col);
  pc98::Print(i18n::Translate(kComplementContext, t.text));
}
}  // namespace

// With SlideCount 2 this draws 3; the 2 drawn later as the second digit completes the five.
void DrawQuestionDigit() { DrawFirstDigit(5 - SlideCount); }

void RunComplementExercise(const ComplementQuestion& question) {
  pc98::Screen(pc98::kScreenPlain2);
  pc98::Cls();
  PreviousSlideCount = 100;
  ComplementTileSize = 50;
  ComplementRowX = 400;
  ComplementRowTop = 120;
  const ScopedStateReport report("complement", [](pc98::StateWriter& out) {
    out.Int("SlideCount", SlideCount);
    out.Int("PreviousSlideCount", PreviousSlideCount);
    out.Int("ComplementRowX", ComplementRowX);
    out.Int("ComplementRowTop", ComplementRowTop);
    out.Int("ComplementTileSize", ComplementTileSize);
  });
  SpeedKeys speedKeys(1, 1);
  const LoadedDigitGlyphs glyphs = LoadDigitGlyphs(DigitGlyphVariantA);
  CalibrateTiming();

  for (;;) {
    speedKeys.On();
    pc98::Cls();
    for (const i18n::PlacedText& t : kComplementTexts) PrintText(t);
    PrintText(question.prompt);
    // Must come before `ask`, which poses its question from the new SlideCount.
    PickComplementNumber();
    // Leaving here skips the answer digit, the beeps and the praise.
    if (!question.ask()) break;

    DrawSecondDigit(SlideCount);
    DoubleBeepPause();
    PraiseAndWait();
  }

  speedKeys.Off();
  // The glyph copy is released as `glyphs` goes out of scope, the state report after it.
}

}  // namespace tile9
