// The platform as the program sees it: a small drawing, text, key, timer, sound, clock and
// random API over the current virtual machine. Every call is one platform operation: it costs
// one step of virtual time and services pending traps and timer events afterwards.
//
// Clean-up in a destructor never calls these: a step may throw pc98::ProgramEnd (the window
// closed), and a throw while ProgramEnd already unwinds aborts the program. Guards undo their
// work on the Machine directly (M().TrapOff, M().RemoveStateProvider), which costs no step.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/keys.h"
#include "platform/machine.h"

namespace pc98 {

// Screen.
void Screen(int mode);  // kScreenForms, kScreenPlain1, kScreenPlain2 (machine.h)
void Cls();

// Graphics plane (see graphics.h for rounding, clipping and angles).
void Line(double x1, double y1, double x2, double y2, int colour);
void Box(double x1, double y1, double x2, double y2, int colour);
void FilledBox(double x1, double y1, double x2, double y2, int colour);
void Circle(double cx, double cy, double radius, int colour);
void Arc(double cx, double cy, double radius, int colour, double start, double end);
void Paint(double x, double y, int fill, int border);

// Text plane.
void Colour(int fg);
void Locate(int row, int col);
void Print(std::string_view text, bool newline = true);
// A number in the print form (" 6 ", "-3 ").
void PrintNumber(double value, bool newline = false);
// Compound text operations, each one operation (one step): no trap or timer procedure runs
// between their parts, so a procedure that prints elsewhere cannot move the cursor or change
// the colour under them. PrintAt positions the cursor at (row, col) and prints.
void PrintAt(int row, int col, std::string_view text, bool newline = true);
// Sets text colour `colour`, positions the cursor at (row, col), prints, then sets text colour
// `after`.
void PrintAtInColour(int row, int col, std::string_view text, int colour, int after,
                     bool newline = true);

// Keyboard: one pending key without waiting and without echo; kKeyNone when none.
int InKey();
void ArmKeyTrap(int key, std::function<void()> procedure);
void KeyTrapOn(int key);
void KeyTrapOff(int key);

// Timer.
void SetTimer(int seconds, std::function<void()> procedure);
void TimerOn();
void TimerOff();

// Sound.
void Beep();
void Sound(double hz, double ticks);

// Clock and random numbers.
std::string TimeOfDay();
void Randomize(double seed);
double Rnd();

// One counting step of a busy loop.
inline void CountStep() { M().Step(); }
// `count` counting steps in a row (none when count <= 0): an uncalibrated busy wait, with
// traps and the timer serviced after every step as in a loop of CountStep.
inline void CountSteps(int64_t count) {
  for (int64_t i = 0; i < count; ++i) M().Step();
}

// Ends the program at once.
[[noreturn]] void EndProgram();

}  // namespace pc98
