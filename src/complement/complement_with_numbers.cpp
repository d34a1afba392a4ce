// ComplementWithNumbers: the digit k alone; the child types its friend 5 - k. A wrong key sounds
// a low tone and plays the tile demonstration as a hint, as often as needed.
#include "complement/complement.h"
#include "complement/complement_exercise.h"
#include "complement/complement_texts.h"
#include "complement/complement_state.h"
#include "complement/five_tile_row.h"
#include "kit/exercise_kit.h"
#include "kit/record.h"
#include "kit/timing.h"
#include "platform/pc98.h"

namespace tile9 {

namespace {

constexpr double kWrongToneHz = 98;
constexpr double kWrongToneDuration = 20;

// The full row of five, a second to look at it, then the friend's tiles slide away.
void ShowTileHint() {
  DrawFiveTileRow();
  Delay(1);
  SlideAwayTiles();
}

bool AskForTheFriend() {
  DrawQuestionDigit();
  const Stopwatch asked;
  for (bool hinted = false;; hinted = true) {
    const int key = WaitForAnyKey();
    if (key == pc98::kKeyEsc) return false;
    const bool right = KeyValue(key) == SlideCount;
    RecordComplementAnswer(5 - SlideCount, key, right, asked.Ms(), hinted, asked.KeyTypedAhead());
    if (right) return true;
    pc98::Sound(kWrongToneHz, kWrongToneDuration);
    ShowTileHint();
  }
}

constexpr ComplementQuestion kWithNumbers = {kWithNumbersPrompt, AskForTheFriend};

}  // namespace

void ComplementWithNumbers() { RunComplementExercise(kWithNumbers); }

}  // namespace tile9
