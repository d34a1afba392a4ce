/*
 * Paints the race board in layers: problem areas, cells and bars as boxes on the graphics plane,
 * labels and the computer's problem as text. Cell numbers become pixels through CellLeft, which
 * both tracks share, so a position has the same x on either one. A bar covers the outlines of its
 * cells, so callers follow a step with DrawTrackCells. DrawRaceScreen leaves earlier bars
 * standing, because it repaints the problem areas, outlines, labels and goal cells but not the
 * background.
 */
#include "race/race_screen.h"

#include <string>

#include "drawing/marks.h"
#include "drawing/problem_digits.h"
#include "i18n/translate.h"
#include "platform/pc98.h"
#include "race/race_state.h"
#include "race/race_texts.h"

namespace tile9 {

namespace {

constexpr float kTrackLeft = 10;
constexpr float kComputerTrackTop = 78;
constexpr float kChildTrackTop = 181;

constexpr int kBackgroundColour = 1;
constexpr int kOutlineColour = 2;
constexpr int kProblemAreaColour = 0;
constexpr int kGoalColour = 5;
constexpr int kBarColour = 12;

struct Area {
  float x1, y1, x2, y2;
};
constexpr Area kComputerProblemArea = {160, 115, 300, 155};
constexpr Area kChildProblemArea = {60, 230, 600, 380};

// The blanks that clear the computer's line before its next problem.
constexpr int kComputerProblemBlanks = 21;

// The left edge of cell `cell`, in single precision: far-negative cells stay exact and are
// clipped by the graphics plane.
float CellLeft(int cell) { return kTrackLeft + CellSize * static_cast<float>(cell); }

void FillArea(const Area& a, int colour) { pc98::FilledBox(a.x1, a.y1, a.x2, a.y2, colour); }

// Cells `first` to `last` (inclusive) of the track whose top is `top`, filled.
void FillCells(int first, int last, float top, int colour) {
  // The right edge is the left edge of the cell after `last`: cells 0 to 1 span x 10 to 40.
  pc98::FilledBox(CellLeft(first), top, CellLeft(last + 1), top + CellSize, colour);
}

void DrawTrackOutlines(float top) {
  for (int i = 0; i < kTrackCells; ++i) {
    pc98::Box(CellLeft(i), top, CellLeft(i + 1), top + CellSize, kOutlineColour);
  }
}

void PrintLabel(const RaceText& label, const char* context = kRaceContext) {
  pc98::PrintAt(label.row, label.col, i18n::Translate(context, label.text));
}

}  // namespace

void DrawOpeningScreen() {
  pc98::Cls();
  pc98::FilledBox(0, 0, 640, 400, kBackgroundColour);
  FillCells(0, 0, kComputerTrackTop, kBarColour);
  FillCells(0, 0, kChildTrackTop, kBarColour);
  DrawRaceScreen();
  DrawTrackCells();
}

void DrawRaceScreen() {
  FillArea(kComputerProblemArea, kProblemAreaColour);
  DrawTrackOutlines(kComputerTrackTop);
  PrintLabel(kComputerTrackLabel);
  // Cell 40 lies just past the last outlined cell, 39, and covers x 610 to 625.
  FillCells(kTrackCells, kTrackCells, kComputerTrackTop, kGoalColour);
  for (const RaceText& letter : kStartLetters) PrintLabel(letter, kRaceStartContext);
  for (const RaceText& letter : kGoalLetters) PrintLabel(letter, kRaceGoalContext);
  FillArea(kChildProblemArea, kProblemAreaColour);
  DrawTrackOutlines(kChildTrackTop);
  PrintLabel(kChildTrackLabel);
  FillCells(kTrackCells, kTrackCells, kChildTrackTop, kGoalColour);
}

void DrawTrackCells() {
  DrawTrackOutlines(kComputerTrackTop);
  DrawTrackOutlines(kChildTrackTop);
}

void DrawComputerStep(int16_t pos) {
  FillCells(pos, pos + kStepCells - 1, kComputerTrackTop, kBarColour);
}

void DrawChildStep(int16_t pos) {
  FillCells(pos, pos + kStepCells - 1, kChildTrackTop, kBarColour);
  // At pos -1 the bar spans x -5 to 25 and the background then covers -5 to 10, so cell 0 stays
  // filled.
  if (pos < 0) {
    pc98::FilledBox(CellLeft(pos), kChildTrackTop, kTrackLeft, kChildTrackTop + CellSize,
                    kBackgroundColour);
  }
}

void DrawChildProblem(int minuend, int subtrahend) {
  DrawFirstDigit(minuend);
  DrawSecondDigit(subtrahend);
  MinusSign();
  EqualsSign();
}

void ShowComputerProblem(int minuend, int subtrahend) {
  // The previous answer still stands from column 31; 21 blanks from column 23 reach column 43 and
  // take it away with the old problem.
  pc98::PrintAt(kComputerLineRow, kComputerProblemCol, std::string(kComputerProblemBlanks, ' '));
  pc98::PrintAt(kComputerLineRow, kComputerProblemCol,
                pc98::PrintForm(minuend) + "-" + pc98::PrintForm(subtrahend) + "=");
}

void ShowComputerAnswer(int answer) {
  pc98::PrintAt(kComputerLineRow, kComputerAnswerCol, pc98::PrintForm(answer));
}

}  // namespace tile9
