// The race game's state (module ISOGE): both runners, the computer's turn and both problems.
// Every value is a 16-bit whole number held for the whole run of the program.
#pragma once

#include <cstdint>

namespace tile9 {

// Pixel size of one track cell.
constexpr int16_t CellSize = 15;
// Cells of a track; cell 40 is the goal.
constexpr int kTrackCells = 40;
// Where the runners start, and the positions at which they have won: the child starts two
// cells behind and needs the same 20 steps of two cells as the computer.
constexpr int16_t kChildStart = -2;
constexpr int16_t kComputerStart = 0;
constexpr int16_t kChildWins = 38;
constexpr int16_t kComputerWins = 40;
constexpr int kStepCells = 2;

// The child's runner, in cells; each wrong key takes it one cell back, with no lower bound but
// the type's.
extern int16_t ChildPos;
// The computer's runner, in cells.
extern int16_t ComputerPos;
// 1 while the computer's problem is shown and not yet answered, else 0.
extern int16_t ComputerTurn;
extern int16_t ChildMinuend;
extern int16_t ChildSubtrahend;
extern int16_t ComputerMinuend;
extern int16_t ComputerSubtrahend;
// The minuends of each side's previous problem: 100 (none) for the child at every entry into the
// game; the computer's is 0 at program start and is never reset.
extern int16_t PrevChildMinuend;
extern int16_t PrevComputerMinuend;

// `pos` moved by `cells`, held within the 16-bit range: a position never wraps around.
int16_t MovedBy(int16_t pos, int cells);

}  // namespace tile9
