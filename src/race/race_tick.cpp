/*
 * Runs the computer's side in two alternating timer ticks, one step every eight seconds.
 */
#include "race/race_tick.h"

#include "platform/pc98.h"
#include "race/race_problems.h"
#include "race/race_screen.h"
#include "race/race_state.h"

namespace tile9 {

void RaceTick() {
  ComputerTurn = ComputerTurn == 0 ? 1 : 0;
  if (ComputerTurn == 1) {
    MakeComputerProblem();
    ShowComputerProblem(ComputerMinuend, ComputerSubtrahend);
  } else {
    ShowComputerAnswer(ComputerMinuend - ComputerSubtrahend);
    // Drawn before the move: the first step fills cells 0 and 1, then ComputerPos becomes 2. The
    // child, starting at -2, moves first and draws afterwards.
    DrawComputerStep(ComputerPos);
    DrawTrackCells();
    ComputerPos = MovedBy(ComputerPos, kStepCells);
  }
}

void RaceTimer::Arm() { pc98::SetTimer(kRaceTickSeconds, RaceTick); }

RaceTimer::~RaceTimer() { pc98::ReleaseTimer(); }

void RaceTimer::On() { pc98::TimerOn(); }

void RaceTimer::Off() { pc98::TimerOff(); }

}  // namespace tile9
