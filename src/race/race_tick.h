// The computer's runner, moved by the periodic timer: one tick poses its problem, the next one
// answers it and moves it two cells.
#pragma once

namespace tile9 {

constexpr int kRaceTickSeconds = 4;

// One tick: toggles ComputerTurn; at 1 poses and shows the computer's problem, at 0 shows its
// answer, draws its step and moves ComputerPos on by two cells.
void RaceTick();

// The tick as a game holds it, from the game's first step to its last. Arm sets the timer to
// RaceTick without enabling it (one step); On enables it, its 4-second count starting afresh,
// and Off disables it (one step each). The destructor switches off whatever timer is on (the
// calibration's too) and leaves the timer without a procedure, costing no step, so that a game
// left by unwinding leaves no tick behind.
class RaceTimer {
 public:
  RaceTimer() = default;
  ~RaceTimer();
  RaceTimer(const RaceTimer&) = delete;
  RaceTimer& operator=(const RaceTimer&) = delete;

  void Arm();
  void On();
  void Off();
};

}  // namespace tile9
