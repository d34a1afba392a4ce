// RunRaceGame: entry, one game after another, and the end box that chooses between them.
#include "race/race.h"

#include <string>
#include <string_view>

#include "drawing/digit_glyphs.h"
#include "drawing/problem_digits.h"
#include "fireworks/fireworks.h"
#include "i18n/translate.h"
#include "kit/exercise_kit.h"
#include "kit/record.h"
#include "kit/record_format.h"
#include "kit/timing.h"
#include "platform/pc98.h"
#include "race/race_problems.h"
#include "race/race_screen.h"
#include "race/race_state.h"
#include "race/race_texts.h"
#include "race/race_tick.h"

namespace tile9 {

namespace {

constexpr int kTitleColour = 14;
constexpr int kTextColour = 7;

// The race's texts in the current language.
std::string_view Text(const char* japanese) { return i18n::Translate(kRaceContext, japanese); }
constexpr int kEndBoxDefault = 2;  // retry
constexpr int kRetry = 4;
constexpr int kIgnore = 5;

constexpr float kTitleSeconds = 2;
constexpr float kStepPauseSeconds = 3;
constexpr float kVerdictSeconds = 3;
constexpr double kWrongToneHz = 98;
constexpr double kWrongToneTicks = 12;

// The blanks that clear the computer's problem line before the fireworks.
constexpr int kComputerLineBlanks = 22;

void WriteRaceState(pc98::StateWriter& out) {
  out.Int("ChildPos", ChildPos);
  out.Int("ComputerPos", ComputerPos);
  out.Int("ComputerTurn", ComputerTurn);
  out.Int("ChildMinuend", ChildMinuend);
  out.Int("ChildSubtrahend", ChildSubtrahend);
  out.Int("ComputerMinuend", ComputerMinuend);
  out.Int("ComputerSubtrahend", ComputerSubtrahend);
  out.Int("PrevChildMinuend", PrevChildMinuend);
  out.Int("PrevComputerMinuend", PrevComputerMinuend);
}

enum class AnswerOutcome { Right, Left, ComputerWon };

// Polls the keyboard until the right answer or ESC, testing the computer's win on every pass.
// Each wrong key takes the child one cell back and sounds the low tone.
AnswerOutcome AwaitAnswer() {
  const Stopwatch asked;
  for (;;) {
    if (ComputerPos >= kComputerWins) return AnswerOutcome::ComputerWon;
    const int key = pc98::InKey();
    if (key == pc98::kKeyNone) continue;
    if (key == pc98::kKeyEsc) return AnswerOutcome::Left;
    const bool right = KeyValue(key) == ChildMinuend - ChildSubtrahend;
    RecordRaceAnswer(ChildMinuend, ChildSubtrahend, key, right, asked.Ms(), asked.KeyTypedAhead());
    if (right) return AnswerOutcome::Right;
    ChildPos = MovedBy(ChildPos, -1);
    pc98::Sound(kWrongToneHz, kWrongToneTicks);
  }
}

void Announce(const Verdict& verdict, RaceTimer& tick) {
  pc98::PrintAt(kMessageRow, kMessageCol, std::string(verdict.blanks, ' '));
  pc98::PrintAt(kMessageRow, kVerdictCol, Text(verdict.text));
  tick.Off();
  Delay(kVerdictSeconds);
}

void CelebrateChildWin() {
  pc98::Cls();
  pc98::PrintAt(kComputerLineRow, kComputerProblemCol, std::string(kComputerLineBlanks, ' '));
  PlayFireworks();
  PlayFireworks2();
  PlayFireworks();
}

enum class GameEnd { ComputerWon, ChildWon, Left };

// The results as the record names them, in GameEnd's order.
constexpr std::string_view kRecordedEnd[] = {record_format::kLost, record_format::kWon,
                                             record_format::kLeft};

// One game from the fresh board to its end; the tick runs from the start key on, and so does
// `game`.
GameEnd Race(RaceTimer& tick, Stopwatch& game) {
  ChildPos = kChildStart;
  ComputerPos = kComputerStart;
  ComputerTurn = 0;
  DrawOpeningScreen();
  pc98::Colour(kTitleColour);
  pc98::PrintAt(kMessageRow, kMessageCol, Text(kRaceTitle));
  Delay(kTitleSeconds);
  pc98::Colour(kTextColour);
  pc98::PrintAt(kMessageRow, kMessageCol, Text(kPressAnyKey));
  WaitForAnyKey();  // the key is dropped
  game = Stopwatch();
  tick.On();

  for (;;) {
    pc98::PrintAt(kMessageRow, kMessageCol, std::string(kMessageLineBlanks, ' '));
    pc98::PrintAtInColour(kMessageRow, kMessageCol, Text(kRaceTitle), kTitleColour, kTextColour);
    if (ComputerPos >= kComputerWins) return GameEnd::ComputerWon;
    if (ChildPos >= kChildWins) return GameEnd::ChildWon;
    DrawRaceScreen();
    DrawTrackCells();
    MakeChildProblem();
    DrawChildProblem(ChildMinuend, ChildSubtrahend);

    switch (AwaitAnswer()) {
      case AnswerOutcome::Left:
        return GameEnd::Left;
      case AnswerOutcome::ComputerWon:
        return GameEnd::ComputerWon;
      case AnswerOutcome::Right:
        break;
    }
    DrawAnswerDigit(ChildMinuend - ChildSubtrahend);
    DoubleBeepPause();
    ChildPos = MovedBy(ChildPos, kStepCells);
    DrawChildStep(ChildPos);
    DrawTrackCells();
    Delay(kStepPauseSeconds);
  }
}

void PlayGame(RaceTimer& tick) {
  Stopwatch game;
  const GameEnd end = Race(tick, game);
  RecordRaceEnd(kRecordedEnd[static_cast<int>(end)], game.Ms());
  switch (end) {
    case GameEnd::ComputerWon:
      Announce(kComputerWon, tick);
      break;
    case GameEnd::ChildWon:
      Announce(kChildWon, tick);
      CelebrateChildWin();
      break;
    case GameEnd::Left:
      break;
  }
}

// The end box: true to play again (retry or ignore), false to go back to the menu.
bool PlayAgain(RaceTimer& tick) {
  tick.Off();
  pc98::Cls();
  pc98::Colour(kTextColour);
  const int choice = pc98::Forms().MessageBox(Text(kEndBoxText), Text(kEndBoxTitle),
                                              pc98::MessageButtons::kAbortRetryIgnore,
                                              kEndBoxDefault);
  return choice == kRetry || choice == kIgnore;
}

}  // namespace

void RunRaceGame() {
  const ScopedStateReport report("race", WriteRaceState);
  RaceTimer tick;
  pc98::Screen(pc98::kScreenPlain2);
  CalibrateTiming();
  tick.Arm();
  pc98::Cls();
  PrevChildMinuend = 100;
  const LoadedDigitGlyphs glyphs = LoadDigitGlyphs(DigitGlyphVariantB);
  do {
    PlayGame(tick);
  } while (PlayAgain(tick));
  // The digit table is released as `glyphs` goes out of scope, the tick's arming after it.
}

}  // namespace tile9
