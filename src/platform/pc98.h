// The platform as the program sees it: a small drawing, text, key, timer, sound, clock and
// random API over the current virtual machine. Every call is one platform operation: it costs
// one step of virtual time and services pending traps and timer events afterwards, unless it
// says otherwise. This header and those it includes (keys, forms, state reports, the text
// form of numbers) are the whole contract of the program; the host's side (machine.h, host.h)
// is for front ends.
//
// Clean-up in a destructor never calls the operations: a step may throw pc98::ProgramEnd (the
// window closed), and a throw while ProgramEnd already unwinds aborts the program. Guards undo
// their work with the clean-ups below, which cost no step.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/forms.h"
#include "platform/keys.h"
#include "platform/state.h"
#include "platform/text.h"

namespace pc98 {

// Screen modes, by the numbers the program selects them with.
constexpr int kScreenForms = 82;  // the forms layer's text screen
constexpr int kScreenPlain1 = 1;  // the plain screen: text plane over the graphics plane
constexpr int kScreenPlain2 = 2;  // the same plain screen, as the drills and games select it

// Screen. Changing to another mode clears both planes.
void Screen(int mode);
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

// Keyboard: one pending key without waiting and without echo; kKeyNone when none. Polls that
// find nothing one after the other, with no other operation between, are a loop waiting for a
// key: from the second on, the polls that would find nothing pass in one jump, up to the next
// moment a key, a trap or the timer can come. So a loop must not count its empty polls.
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
// The virtual time in nanoseconds since the machine started (no step): what the practice
// record measures durations and stamps events with.
int64_t VirtualNanos();
// The virtual time at which the key InKey returned last came into the keyboard buffer (no
// step): earlier than the question it answers when it was typed ahead. -1 before any key.
int64_t KeyArrivalNanos();
void Randomize(double seed);
double Rnd();

// One counting step of a busy loop.
void CountStep();
// `count` counting steps in a row (none when count <= 0): an uncalibrated busy wait, with
// traps and the timer serviced after every step as in a loop of CountStep. The steps in which
// nothing can happen pass in one jump.
void CountSteps(int64_t count);
// A loop that only counts, FOR counter = first TO last: NEXT. One counting step per pass, then
// counter + 1; trap and timer procedures run after each step and may move counter (one that
// ends the loop sets it to last). The passes in which nothing can happen go in one jump, with
// counter counting them. `last` is below the int32 maximum, so counter cannot overflow.
void CountFor(int32_t& counter, int32_t first, int32_t last);

// The forms layer of the current machine (no step; its own operations cost theirs).
FormsLayer& Forms();

// The harness's state reports (no step): `provider` writes its values under `name` in every
// state dump until removed; setting a name again replaces its provider.
void SetStateReport(const std::string& name, StateProvider provider);
void RemoveStateReport(const std::string& name);
// The running exercise procedure as the state names it ("" at the menu; no step).
void SetExercise(std::string name);

// Clean-ups for guards (no step, nothing runs): a key trap switched off; the timer switched
// off, when it is on (logged as TimerOff is), and without a procedure.
void ReleaseKeyTrap(int key);
void ReleaseTimer();

// Ends the program at once.
[[noreturn]] void EndProgram();

}  // namespace pc98
