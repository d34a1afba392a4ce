// FallingTileGame: the friend-finding game. Bars of 1 to 4 tiles fall down the well; the child
// steers each onto the base stack that completes it to five. Sixteen right landings win three
// firework shows; ESC while a bar falls ends the game.
#include "fallgame/fallgame.h"

#include <cmath>
#include <string>

#include "drawing/digit_glyphs.h"
#include "fallgame/board.h"
#include "fallgame/fall_delay.h"
#include "fallgame/fall_keys.h"
#include "fallgame/fall_state.h"
#include "fallgame/game_texts.h"
#include "fallgame/landing.h"
#include "fireworks/fireworks.h"
#include "kit/exercise_kit.h"
#include "kit/record.h"
#include "kit/timing.h"
#include "platform/pc98.h"

namespace tile9 {

namespace {

// The start screen's last part: two seconds, then the prompt until any key (ESC too) is pressed.
void WaitForTheFirstKey() {
  Delay(2);
  PrintAt(kStartPrompt);
  WaitForAnyKey();  // the key is dropped
  for (const PlacedText& t : kInstructions) PrintAt(t);
}

// A new bar: a length of 1 to 4 unlike the last draw, and a start column of 0 to 12.
void DrawNewBar() {
  int n;
  for (;;) {
    n = static_cast<int>(std::floor(pc98::Rnd() * 5));
    if (n == PreviousBarLength) continue;
    PreviousBarLength = static_cast<int16_t>(n);
    if (n > 4 || n == 0) continue;
    break;
  }
  BarLength = static_cast<int16_t>(n);
  int c;
  do {
    c = static_cast<int>(std::floor(pc98::Rnd() * 13));
  } while (c > 13);
  BarColumn = static_cast<int16_t>(c);
}

}  // namespace

void FallingTileGame() {
  BarMoveKeys moveKeys;
  pc98::Screen(pc98::kScreenPlain2);
  SetUpNewGame();
  pc98::Cls();
  PreviousBarLength = 100;
  const ScopedStateReport report("fallgame", [](pc98::StateWriter& out) {
    out.Int("Hits", Hits);
    out.Int("BarLength", BarLength);
    out.Int("BarColumn", BarColumn);
    out.Int("FallStep", FallStep);
    out.Int("PreviousBarLength", PreviousBarLength);
    out.Int("FriendColumn", FriendColumn());
  });
  CalibrateTiming();
  const LoadedDigitGlyphs glyphs = LoadDigitGlyphs(DigitGlyphVariantB);
  FallSpeedKeys speedKeys;
  DrawGameBoard();
  WaitForTheFirstKey();

  for (;;) {
    pc98::FilledBox(280, 100, 400, 250, 7);
    moveKeys.On();
    speedKeys.On();
    EraseMissCross();
    DrawBaseStacks();
    ReseedFromClock();
    DrawNewBar();
    DrawDigit(BarLength, 310, 130, 2, 4);

    bool escaped = false;
    do {
      moveKeys.On();
      escaped = DropBarStep();
      if (escaped) break;
      // The fall pause is not calibrated: FallDelay + 501 counting steps, none below 0.
      pc98::CountSteps(int64_t{FallDelay} + 501);
    } while (FallStep < kLandedStep);
    if (escaped) break;
    moveKeys.Off();

    const bool hit = BarColumn == FriendColumn();
    RecordBar(BarLength, BarColumn, hit, static_cast<int>(FallSpeedShown()));
    if (hit) {
      ShowHit();
    } else {
      ShowMiss();
    }
    Delay(QuestionInterval());
    EraseLandedBar(hit);
    FallStep = 0;
    if (Hits >= kWinningHits) {
      PlayFireworks();
      PlayFireworks2();
      PlayFireworks();
      break;
    }
  }

  pc98::Cls();
  speedKeys.Off();
  moveKeys.Off();
  // The digit copy is released as `glyphs` goes out of scope, the state report after it.
}

}  // namespace tile9
