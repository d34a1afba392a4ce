// RunSubtractionDrill: the question loop shared by the five subtraction drills.
#include "drills/drills.h"

#include "drawing/digit_glyphs.h"
#include "drawing/marks.h"
#include "drawing/problem_digits.h"
#include "drawing/tiles.h"
#include "drills/drill_texts.h"
#include "drills/pick_subtraction.h"
#include "drills/subtraction_state.h"
#include "drills/take_away_tiles.h"
#include "i18n/translate.h"
#include "kit/exercise_kit.h"
#include "kit/record.h"
#include "kit/timing.h"
#include "platform/pc98.h"

namespace tile9 {

void RunSubtractionDrill(SubtractionDrillKind kind) {
  pc98::Screen(pc98::kScreenPlain2);
  pc98::Cls();
  PreviousMinuend = 100;
  TileSize = 27;
  const ScopedStateReport report("drill", [kind](pc98::StateWriter& out) {
    out.Int("Minuend", Minuend);
    out.Int("Subtrahend", Subtrahend);
    out.Int("PreviousMinuend", PreviousMinuend);
    out.Str("SubtractionDrillKind", SubtractionDrillKindName(kind));
  });
  CalibrateTiming();
  // With 27-pixel tiles, a row of nine reaches left from x 350 to 350 - 9 * 27 = 107.
  TileRowRight = 350;
  TileRowTop = 120;
  const LoadedDigitGlyphs glyphs = LoadDigitGlyphs(DigitGlyphVariantA);
  SpeedKeys speedKeys(1, 1);

  for (;;) {
    speedKeys.On();
    pc98::Cls();
    for (const i18n::PlacedText& t : kDrillTexts) {
      pc98::Locate(t.row, t.col);
      pc98::Print(i18n::Translate(kDrillContext, t.text));
    }
    MinusSign();
    EqualsSign();
    ReseedFromClock();
    // A restart comes before any tile or digit is drawn. The rejected minuend stays in
    // PreviousMinuend, so the next draw is compared with it and not with the last question's.
    if (PickSubtraction(kind) == PickOutcome::Restart) continue;

    DrawTileRow(Minuend, true);
    DrawFirstDigit(Minuend);
    DrawSecondDigit(Subtrahend);
    // Started only once the whole problem is drawn, so drawing time stays out of the recorded
    // time.
    const Stopwatch shown;
    // ESC leaves before the record is made, so an abandoned question is not recorded.
    if (!WaitForReturn()) break;
    RecordDrillQuestion(SubtractionDrillKindName(kind), Minuend, Subtrahend, shown.Ms(),
                        shown.KeyTypedAhead());

    // Needs the row still drawn with its can: for 8 - 4, 4 < 5 and 8 - 5 < 4, so the can is opened
    // before tiles 0 to 3 slide right.
    TakeAwayTiles();
    DrawAnswerDigit(Minuend - Subtrahend);
    DoubleBeepPause();
    PraiseAndWait();
  }

  speedKeys.Off();
  // The glyph copy is released as `glyphs` goes out of scope, the state report after it.
}

}  // namespace tile9
