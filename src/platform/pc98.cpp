/*
 * Gives the program plain functions that act on the current machine, so a MachineScope must be
 * active. An operation takes effect first and then pays one step through Operation, where the host
 * may sync and trap or timer procedures may run. State reports, time queries and the two release
 * calls pay no step.
 */
#include "platform/pc98.h"

#include <cassert>
#include <limits>
#include <utility>

#include "platform/machine.h"

namespace pc98 {

void Screen(int mode) {
  M().SetMode(mode);
  M().Operation();
}

void Cls() {
  M().Cls();
  M().Operation();
}

// Every drawing call draws, marks the picture changed, then costs its step.
#define TILE9_DRAW(call) \
  do {                   \
    Machine& m = M();    \
    m.Graphics().call;   \
    m.Touch();           \
    m.Operation();       \
  } while (0)

// Touch comes before the step, so a host synced during it already sees the new frame version.
void Line(double x1, double y1, double x2, double y2, int colour) {
  TILE9_DRAW(Line(x1, y1, x2, y2, colour));
}
void Box(double x1, double y1, double x2, double y2, int colour) {
  TILE9_DRAW(Box(x1, y1, x2, y2, colour));
}
void FilledBox(double x1, double y1, double x2, double y2, int colour) {
  TILE9_DRAW(FilledBox(x1, y1, x2, y2, colour));
}
void Circle(double cx, double cy, double radius, int colour) {
  TILE9_DRAW(Circle(cx, cy, radius, colour));
}
void Arc(double cx, double cy, double radius, int colour, double start, double end) {
  TILE9_DRAW(Arc(cx, cy, radius, colour, start, end));
}
void Paint(double x, double y, int fill, int border) { TILE9_DRAW(Paint(x, y, fill, border)); }

#undef TILE9_DRAW

void Colour(int fg) {
  M().Text().SetColour(fg);
  M().Operation();
}

void Locate(int row, int col) {
  M().Text().Locate(row, col);
  M().Operation();
}

void Print(std::string_view text, bool newline) {
  Machine& m = M();
  m.Text().Print(text, newline);
  m.Touch();
  m.Operation();
}

void PrintNumber(double value, bool newline) { Print(PrintForm(value), newline); }

void PrintAt(int row, int col, std::string_view text, bool newline) {
  Machine& m = M();
  m.Text().Locate(row, col);
  m.Text().Print(text, newline);
  m.Touch();
  m.Operation();
}

// Colour, position, text and the closing colour share one step, so no procedure can run between
// them and print in the wrong colour. The caller supplies the closing colour; the former one is
// not read back.
void PrintAtInColour(int row, int col, std::string_view text, int colour, int after,
                     bool newline) {
  Machine& m = M();
  m.Text().SetColour(colour);
  m.Text().Locate(row, col);
  m.Text().Print(text, newline);
  m.Text().SetColour(after);
  m.Touch();
  m.Operation();
}

// Does not wait for a key, and passes on the code without the GRPH state.
int InKey() {
  KeyEvent key;
  return M().PollKey(key) ? key.code : kKeyNone;
}

void ArmKeyTrap(int key, std::function<void()> procedure) {
  M().ArmTrap(key, std::move(procedure));
  M().Operation();
}
// Affects presses from now on; keys already buffered stay there to be read.
void KeyTrapOn(int key) {
  M().TrapOn(key);
  M().Operation();
}
void KeyTrapOff(int key) {
  M().TrapOff(key);
  M().Operation();
}

void SetTimer(int seconds, std::function<void()> procedure) {
  M().SetTimer(seconds, std::move(procedure));
  M().Operation();
}
// The period starts before this call's own step, which therefore counts towards it: an interval of
// 1 s is due after 4000 steps including this one.
void TimerOn() {
  M().TimerOn();
  M().Operation();
}
void TimerOff() {
  M().TimerOff();
  M().Operation();
}

void Beep() {
  M().Beep();
  M().Operation();
}
void Sound(double hz, double ticks) {
  M().Tone(hz, ticks);
  M().Operation();
}

std::string TimeOfDay() {
  std::string t = M().TimeOfDay();
  M().Operation();
  return t;
}

void Randomize(double seed) {
  M().Randomize(seed);
  M().Operation();
}

double Rnd() {
  // Drawn before the step, so a procedure that runs during it and calls Rnd gets a later number.
  double r = M().Rnd();
  M().Operation();
  return r;
}

void CountStep() { M().Step(); }

void CountSteps(int64_t count) { M().CountSteps(count); }

// Leaves counter at last + 1, as a plain loop would, or at first with no step when first is above
// last. From 1 to 501 with no event near, 500 passes are skipped, one Step follows, and counter
// ends at 502.
void CountFor(int32_t& counter, int32_t first, int32_t last) {
  assert(last < std::numeric_limits<int32_t>::max() && "the counter would overflow");
  Machine& m = M();
  for (counter = first; counter <= last; ++counter) {
    // The quiet steps before the next event count as the loop's own passes.
    counter += static_cast<int32_t>(m.SkipQuietSteps(int64_t{last} - counter));
    m.Step();
  }
}

FormsLayer& Forms() { return M().Forms(); }

void SetStateReport(const std::string& name, StateProvider provider) {
  M().SetStateProvider(name, std::move(provider));
}
void RemoveStateReport(const std::string& name) { M().RemoveStateProvider(name); }
void SetExercise(std::string name) { M().SetExercise(std::move(name)); }
int64_t VirtualNanos() { return M().Now(); }
int64_t KeyArrivalNanos() { return M().LastKeyArrival(); }

// Unlike KeyTrapOff it costs no step, so no procedure can run inside it.
void ReleaseKeyTrap(int key) { M().TrapOff(key); }

void ReleaseTimer() {
  Machine& m = M();
  // The check avoids logging a second "timer off" for a timer already stopped.
  if (m.TimerIsOn()) m.TimerOff();
  m.DropTimerProcedure();
}

// Does not return. When called inside a trap or timer procedure, the exception unwinds through
// Service, whose guard clears inService_.
void EndProgram() {
  M().Log("end");
  throw ProgramEnd{};
}

}  // namespace pc98
