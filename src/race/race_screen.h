// The race game's screen: two tracks of 40 cells with their start and goal, the runners' bars,
// the computer's problem line and the child's problem in large digits. Tracks and bars are
// drawn on the graphics plane, the labels and the computer's problem on the text plane.
#pragma once

#include <cstdint>

namespace tile9 {

// The computer's problem line: its problem from column 23 of row 9, its answer from column 31.
constexpr int kComputerLineRow = 9;
constexpr int kComputerProblemCol = 23;
constexpr int kComputerAnswerCol = 31;

// Clears the screen, paints the background and both start cells, then the board.
void DrawOpeningScreen();
// Both problem areas (wiping them), the tracks' outlines, their labels and the goal cells.
void DrawRaceScreen();
// The 80 cell outlines, the computer's track first, so the borders show over fresh bars.
void DrawTrackCells();
// The bar of a runner at `pos` (cells pos and pos + 1). The child's never shows left of the
// track: the background is put back there.
void DrawComputerStep(int16_t pos);
void DrawChildStep(int16_t pos);
// The child's problem without its answer: both digits, the minus and the equals sign.
void DrawChildProblem(int minuend, int subtrahend);
// The computer's problem line at row 9 from column 23 (" 7 - 3 ="), and its answer after it
// from column 31 (" 4 ").
void ShowComputerProblem(int minuend, int subtrahend);
void ShowComputerAnswer(int answer);

}  // namespace tile9
