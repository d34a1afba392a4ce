#include "complement/complement_exercise.h"

#include "complement/complement_state.h"
#include "complement/pick_complement.h"
#include "drawing/digit_glyphs.h"
#include "drawing/marks.h"
#include "platform/pc98.h"
#include "kit/exercise_kit.h"
#include "kit/timing.h"

namespace tile9 {

namespace {
constexpr float kGlyphScale = 2;
constexpr int kGlyphColour = 2;
}  // namespace

void DrawQuestionDigit() { DrawDigit(5 - SlideCount, 100, 250, kGlyphScale, kGlyphColour); }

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
    pc98::Locate(2, 1);
    pc98::Print("「５の　ほすう」　ともだちを　さがしましょう！");
    pc98::Locate(1, 60);
    pc98::Print("終了→[ESC]");
    pc98::Locate(question.promptRow, question.promptCol);
    pc98::Print(question.prompt);
    PickComplementNumber();
    if (!question.ask()) break;

    DrawDigit(SlideCount, 300, 250, kGlyphScale, kGlyphColour);
    DoubleBeepPause();
    PraiseAndWait();
  }

  speedKeys.Off();
  // The glyph copy is released as `glyphs` goes out of scope, the state report after it.
}

}  // namespace tile9
