// The falling-tile game's trapped keys: the cursor keys steer the bar, f·4, f·5 and f·10 change
// the falling speed FallDelay, f·1 and f·6 the question interval (printed at row 1, column 64).
//
// The two guards arm their traps when constructed and switch them off without a platform step
// when destroyed, so that a game left by a pc98::ProgramEnd leaves no trap on (see pc98.h).
#pragma once

#include "kit/exercise_kit.h"

namespace tile9 {

// Where the speed value is printed: the black field at the top of the board.
constexpr int kFallSpeedRow = 2;
constexpr int kFallSpeedCol = 55;

// BarColumn - 1, not below -1, and + 1, not above 13. Once the bar has made its last step it
// has landed where it was drawn: a move then changes nothing.
void MoveBarLeft();
void MoveBarRight();

// FallDelay - 1000, + 1000 and + 10000, each followed by the new speed value and its arrows
// ("↑   ", "↓   ", "↓↓  ") at row 2, column 55. No bounds but the 32-bit type's: FallDelay
// stays between -2147483000 and 2147483000.
void FallFaster();
void FallSlower();
void FallMuchSlower();

// The speed value shown: (FallDelay + 5000) / 1000, 5 while FallDelay is 0.
double FallSpeedShown();

// The cursor-key traps. Constructing arms both (two steps); On and Off switch them.
class BarMoveKeys {
 public:
  BarMoveKeys();
  ~BarMoveKeys();
  BarMoveKeys(const BarMoveKeys&) = delete;
  BarMoveKeys& operator=(const BarMoveKeys&) = delete;

  void On();   // left, right
  void Off();  // left, right
};

// The five function-key traps. Constructing arms f·1, f·6, f·4, f·5, f·10 in that order.
class FallSpeedKeys {
 public:
  FallSpeedKeys();
  ~FallSpeedKeys();
  FallSpeedKeys(const FallSpeedKeys&) = delete;
  FallSpeedKeys& operator=(const FallSpeedKeys&) = delete;

  void On();   // f·1, f·4, f·6, f·5, f·10
  void Off();  // f·1, f·6, f·4, f·5, f·10

 private:
  SpeedKeys interval_;
};

}  // namespace tile9
