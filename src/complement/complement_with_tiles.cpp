// ComplementWithTiles: five tiles and the digit k; on Return the friend's 5 - k tiles slide
// away and its digit follows. Nothing is asked and nothing checked.
#include "complement/complement.h"
#include "complement/complement_exercise.h"
#include "complement/complement_state.h"
#include "complement/complement_texts.h"
#include "complement/five_tile_row.h"
#include "kit/exercise_kit.h"
#include "kit/record.h"

namespace tile9 {

namespace {

bool Demonstrate() {
  DrawFiveTileRow();
  DrawQuestionDigit();
  const Stopwatch shown;
  if (!WaitForReturn()) return false;
  RecordComplementShown(5 - SlideCount, shown.Ms(), shown.KeyTypedAhead());
  SlideAwayTiles();
  return true;
}

constexpr ComplementQuestion kWithTiles = {kWithTilesPrompt, Demonstrate};

}  // namespace

void ComplementWithTiles() { RunComplementExercise(kWithTiles); }

}  // namespace tile9
